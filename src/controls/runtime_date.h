#pragma once

#include <QDate>
#include <QString>

class RIGHTSLE;

// Dates as the edits show them: the runtime's current date format and epoch.
namespace runtime_date {

QString Text(const QDate& date);
// An invalid or blank text gives the empty date.
QDate Read(const QString& text);
// The date an edit holds: its value while its text still shows it, else its text read as a
// date. The value comes first because a text with a two-digit year has lost its century.
QDate OfEdit(const RIGHTSLE& edit);

}  // namespace runtime_date
