#pragma once

// Makes the program's system profile ("WIN.INI", WININIFILESPEC) the report engine's printer
// profile and lists in it the printers the system offers: section "devices" holds every
// printer, and the "device" entry of section "windows" keeps the default the user chose in
// the program's printer dialog while that printer exists, else takes the system's default.
// With no printer at all both are left empty; previews, PDF files and text exports still
// work. Run once at start, before the first report. A profile that cannot be written is told
// to the user, naming the file; the result is then false and printing still goes to the
// printer the profile names.
bool SetUpPrinterProfile();
