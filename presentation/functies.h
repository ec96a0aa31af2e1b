#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The routines that fill the main window's views from the invoice record,
// show and save the attachment, and check for a newer version.
namespace Functies {

// Puts the main window into its empty view: no caption, five empty lists
// with their columns and headings, blank VAT lines, totals at zero.
void InitierenBeeld();

// Reads the file into a new invoice record in LeesUBL and fills the main
// window from it. A missing or malformed file shows the empty invoice (the
// reader reports the malformed one); an unexpected failure of the reader is
// shown in a message box and the load goes on with what was read.
void OpenUBL(const QString &file);

// Inserts the detail rows of one folder (tag 1..4) of one folder list
// (1 supplier, 2 customer, 3 invoice data) from position row on. Any other
// list number or tag inserts nothing.
void RegelsLB(int listNumber, int folderTag, int row);

// The last step of a load: enables the save button and shows the
// attachment's picture on the preview canvas, or disables the button and
// hides the canvas when the invoice has no attachment.
void BijlageTonen();

// A picture of the attachment's bytes: page 0 of a PDF document, rendered
// at twice the size of the canvas, or any picture format Qt reads, decoded
// at no more than that size; painted onto white. Made by the helper program
// in a bounded process, waited for at most about 3 s (once more when the
// helper started ahead for it had ended before it took the task). Null when
// no picture can be made in that time and within the helper's limits, or
// when the helper is not there.
QImage PictureFromBytes(const QByteArray &bytes, const QSize &canvasSize);

// Resamples source to exactly w x h by averaging four samples per pixel.
// Null for a null or empty source or a size that cannot be made.
QImage ScalePicture(const QImage &source, int w, int h);

// The file name the save dialog suggests for the attachment: the name with
// ".pdf" appended when it holds neither ".pdf" nor ".PDF", reduced to one
// bare file name (no folder part, no control characters, no double quotes, at
// most 255 bytes).
QString SuggestedFileName(const QString &pdfName);

// Asks for a file in the save dialog (starting in the documents folder with
// name suggested) and writes data to it whole. True when written; false when
// cancelled or when the file could not be written, in which case an existing
// file is left as it was. Only in a folder the user may not write to is an
// existing file written in place, where a failure while writing can leave
// it cut short.
bool bOpslaanFile(const QString &name, const QByteArray &data);

// Asks the maker's server whether a newer version exists. True when up to
// date (or when the check failed in any way); false when a newer version is
// offered, with its notice text in sUpdate. Blocks; runs on the update thread.
bool Uptodate();

// Makes a pending Uptodate() give up at once (as "up to date"); safe from any
// thread. Used when the program quits.
void AbortUpdateCheck();

} // namespace Functies
