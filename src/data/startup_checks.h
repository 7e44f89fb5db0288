#pragma once

#include <QStringList>

#include "data/notices.h"

// What every start does to the data folder (the current folder) before the shared servers
// open: create the tables of a first start, and bring two outdated layouts up to date. The
// start-up sequence calls RunStartupChecks, or the checks one by one, in this order. What a
// check has to tell the user (a table it could not make, open or mend) goes into `told`, in
// order, for the start-up to show; nothing here shows a box.

// True when this start created the tables (the general-data table was missing).
extern bool GBASESNUEVAS;

// The tables of a first start that the folder lacks, in creation order. Tables that exist
// are kept with their rows: a folder that lost only its general-data table keeps the rest.
// The general-data record is made with its counters continuing after the keys in use, and
// takes the organisation's name and lines back from "TalvenoraSX.DBF" when that is there.
// A table that cannot be made is named in a message and the others are made all the same.
void CREABASES(Notices& told);

// 1. When "TalvenoraSA.DBF" is missing: CREABASES, and GBASESNUEVAS becomes true.
void CheckFirstStart(Notices& told);
// 2. "MenuIngs.DBF" with fewer than its 12 fields, or missing, is made anew and empty with
// "MenuIngCtl.DBF"; a missing "MenuIngCtl.DBF" alone is made anew. Both hold derived data.
void CheckPurchaseLists(Notices& told);
// 3. A general-data table of an older layout (fewer fields, or lacking one by name) is
// renamed "TalvenoraSX.DBF", made anew and refilled by field name; only then are the two
// week tables "TLSAMSEMANA" and "TLSAPSEMANA" made anew. When the rename fails nothing is
// emptied and the user is told once, naming the file. An empty general-data table gets its
// record back.
void CheckGeneralData(Notices& told);

// 4. Every other table of the program the folder lacks (a backup that left it out was
// restored, or it was removed) is made empty, each with a log line: the purchase lists and the
// week's export rows are written again from the other tables when they are next needed (a lost
// week list takes its control table with it). The tables that held what the cook made are
// named in one message, so a lost week or menu is not taken for an empty one. Returns the
// log lines.
QStringList CheckMissingTables(Notices& told);

// 5. Each table of the program (the kept tables, the shipped catalogue and the category
// table) that no other running copy holds is mended as table_mend.h says: the temporaries of
// a killed pack or create removed, a record cut short at the end cut off, a bag that cannot
// be opened or is not the table's own made again from the table's tags, and a bag holding a
// key that is not the one its record gives now, or lacking one, rebuilt (a writer killed
// between an append and its commit leaves a record without keys, which no order would ever
// show, and one killed between a record and its keys leaves the old key, which the next save
// would add to). A table that cannot be used (its file damaged, its bag neither opened nor
// made again) is told in one message naming it and why. A table another copy holds is only
// read: a wrong bag is logged, one that cannot be opened told. Returns the log lines, one
// per thing mended or left; the start goes on either way.
QStringList CheckIndexKeyCounts(Notices& told);

// Saves killed in an earlier run are finished from their journals (xbase::Transaction), the
// shipped files the folder lacks are copied from the program's resource folder, then the
// five checks run in order. Returns the log lines of the journals, of the missing tables and
// of the index check.
QStringList RunStartupChecks(Notices& told);
