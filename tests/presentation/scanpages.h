#pragma once

// Scanned pages for the preview's tests and benchmark: a page at 600 dpi as
// a PNG file in one of the forms scanners write, paper with one mark on it.

#include <QByteArray>
#include <QRectF>
#include <QRgb>
#include <QSize>

namespace presentationtest {

// How a page is stored.
enum class ScanForm {
    Grey8,     // 8-bit grey
    Bilevel,   // 1-bit black and white
    Palette,   // 8-bit palette of two colours
    Grey16,    // 16-bit grey
    GreyAlpha, // 8-bit grey with transparency, the paper transparent
    Rgba,      // 8-bit colour with transparency, the paper transparent
};

// The pixels of a page at 600 dpi.
inline const QSize kA4At600Dpi(4960, 7016);
inline const QSize kA3At600Dpi(7016, 9921);

// Where the mark lies on the page, as fractions of it across and down.
inline const QRectF kScanMark(0.15, 0.1, 0.3, 0.25);

// The colour the mark of a page in form shows in, on white.
QRgb scanMarkColour(ScanForm form);

// A page of size in form, as PNG: white paper (transparent in the forms with
// transparency) with the opaque mark. In the grey forms, grain (0 to 255)
// darkens each pixel of the paper by up to that much, at random, as a
// scanner's noise; the others ignore it. Made once per run for each form,
// size and grain; empty when it cannot be made.
QByteArray scanPng(ScanForm form, const QSize &size, int grain = 0);

} // namespace presentationtest
