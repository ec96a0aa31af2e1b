#pragma once

#include <QLocale>
#include <QString>

namespace platform {

// Formats a number by one of the viewer's patterns, with the locale's decimal
// point and group separator:
//   "-###,##0.00"  grouped, two decimals, minus sign for negative values
//   "#,##0.00"     grouped, two decimals
//   "0.00"         two decimals, no grouping
//   "0000", "00"   a whole number with at least that many digits
// The value is rounded to the pattern's decimals first; a value that rounds to
// zero shows no minus sign ("-0.001" gives "0,00" in Dutch). Not finite gives
// the zero of the pattern. An unknown pattern falls back to two decimals.
QString formatNumber(double value, const QString &pattern, const QLocale &locale = QLocale());

} // namespace platform
