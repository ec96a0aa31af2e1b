#pragma once

// The program's shared globals. All start zeroed; the main window's Open
// event and the loading routines give them their values.

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class UBLreader;

// The current invoice record; replaced whole for every opened file.
extern std::shared_ptr<UBLreader> LeesUBL;
// Row and column last clicked in any of the three folder lists (never reset).
extern int32_t iMemRow;
extern int32_t iMemColumn;
// Sign factor of the invoice shown: -1.0 for a credit note (type 381), else +1.0.
extern double dFmin;
// Update check: true when no newer version is offered (or the check failed).
extern bool bUpdate;
// Update check hand-off: set last by the update thread (release), read first
// by the timer (acquire).
extern std::atomic<bool> bUpdateklaar;
// The notice text of a newer version.
extern QString sUpdate;
// The program's own version text, "0.1" once the main window has opened.
extern QString sVersie;

// Releases the globals in the order the program ends with: the invoice
// record, the notice text, the version text.
void releaseGlobals();
