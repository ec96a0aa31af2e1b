// The main window's side of the update check: the thread body and the timer
// that picks its result up on the GUI thread.

#include "about/updatebeschikbaar.h"
#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "presentation/functies.h"

#include <QPlainTextEdit>
#include <QTimer>

namespace ui {

void Hoofdscherm::ThreadUpdate_Run()
{
    // Runs on the update thread and touches no window.
    bool upToDate = true;
    try {
        upToDate = Functies::Uptodate();
    } catch (...) {
        upToDate = true;
    }
    bUpdate = upToDate;
    bUpdateklaar.store(true, std::memory_order_release);
}

void Hoofdscherm::TimerUpdate_Action()
{
    if (!bUpdateklaar.load(std::memory_order_acquire))
        return;
    if (!bUpdate) {
        ::Updatebeschikbaar()->TAupdate()->setPlainText(sUpdate);
        ::Updatebeschikbaar()->show();
    }
    auto *fired = qobject_cast<QTimer *>(sender());
    (fired ? fired : TimerUpdate())->stop();
}

} // namespace ui
