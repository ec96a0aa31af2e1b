#pragma once

// Acting on the modal widget that a call under test shows (a dialog, a
// message box, a popup) from inside that call's event loop.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace testsupport {

// Runs act once the event loop of the call under test is running; act is
// tried again on the next turn of the loop, up to tries times, until it says
// that the widget it wants was there.
inline void whenShown(std::function<bool()> act, int tries = 200)
{
    QTimer::singleShot(0, qApp, [act, tries] {
        if (!act() && tries > 0)
            whenShown(act, tries - 1);
    });
}

// Runs act on the active modal widget once it is one of type T.
template <class T>
void whenModal(std::function<void(T *)> act)
{
    whenShown([act] {
        auto *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!widget)
            return false;
        act(widget);
        return true;
    });
}

// Presses Enter in a Qt file dialog's name field, as a user who takes the
// name the dialog offers. False when the dialog has no name field.
inline bool pressEnterInNameField(QFileDialog *dialog)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!field)
        return false;
    QTest::keyClick(field, Qt::Key_Return);
    return true;
}

} // namespace testsupport
