// The attachment step of a load: the save button and the picture of the
// attachment on the preview canvas. The picture is made by the helper
// program, in a bounded process of its own: the attachment comes from
// outside, and a document built to exhaust memory or time takes only the
// helper down.

#include "presentation/functies.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "helper/previewformat.h"
#include "model/ublreader.h"
#include "platform/canvas.h"
#include "platform/childprocess.h"

#include <QCoreApplication>
#include <QPushButton>

#include <chrono>
#include <memory>

namespace Functies {

namespace {

// How long a load waits for the picture.
constexpr std::chrono::milliseconds kPreviewDeadline{3000};

// The helper's bounds: rendering a page for the canvas takes far less.
constexpr platform::ChildLimits kPreviewLimits{qint64(1) << 30, 5};

// The helper for the next picture, started ahead so that it waits for its
// task; a fresh one for every picture, so that nothing of one document
// reaches the next. It is killed when the application object goes.
std::unique_ptr<platform::BoundedChild> &standby()
{
    static std::unique_ptr<platform::BoundedChild> child;
    if (!child) {
        child = std::make_unique<platform::BoundedChild>();
        qAddPostRoutine([] { standby().reset(); });
    }
    return child;
}

bool startHelper(platform::BoundedChild &child)
{
    return child.start(platform::helperProgram(), {QStringLiteral("preview")}, kPreviewLimits);
}

// Runs the task in the helper waiting for it, started now when there is
// none. Failed when no helper can be started.
platform::RunOutcome runInHelper(platform::BoundedChild &child, const platform::ChildTask &task, QByteArray *output)
{
    if (!child.isStarted() && !startHelper(child))
        return platform::RunOutcome::Failed;
    return child.run(task, output);
}

} // namespace

QImage PictureFromBytes(const QByteArray &bytes, const QSize &canvasSize)
{
    if (bytes.isEmpty() || canvasSize.isEmpty())
        return QImage();
    platform::BoundedChild &child = *standby();

    platform::ChildTask task;
    task.input = QByteArray::number(canvasSize.width()) + ' ' + QByteArray::number(canvasSize.height()) + '\n';
    task.input += bytes;
    task.deadline = kPreviewDeadline;
    task.maxOutputBytes = previewformat::largestOutput(canvasSize);
    QByteArray output;
    platform::RunOutcome outcome = runInHelper(child, task, &output);
    // The helper waiting for the task may have ended before it took it
    // (killed by the system, say): a fresh one gets it, once. One that failed
    // on the document itself would fail on it again.
    if (outcome == platform::RunOutcome::NotTaken)
        outcome = runInHelper(child, task, &output);
    startHelper(child); // for the next picture; none when it cannot start
    return outcome == platform::RunOutcome::Done ? previewformat::decode(output, canvasSize) : QImage();
}

void BijlageTonen()
{
    const bool present = LeesUBL && !LeesUBL->PDFdata.isEmpty();
    if (!present) {
        // The backdrop stays; the canvas is hidden, and the next load with an
        // attachment replaces it.
        Hoofdscherm()->PBpdfopslaan()->setEnabled(false);
        Hoofdscherm()->CVpdf()->setVisible(false);
        return;
    }
    Hoofdscherm()->PBpdfopslaan()->setEnabled(true);
    Hoofdscherm()->CVpdf()->setVisible(true);

    const int width = Hoofdscherm()->CVpdf()->width();
    const int height = Hoofdscherm()->CVpdf()->height();
    const QImage picture = PictureFromBytes(LeesUBL->PDFdata, QSize(width, height));
    Hoofdscherm()->CVpdf()->setBackdrop(ScalePicture(picture, width, height));
    Hoofdscherm()->CVpdf()->repaint();
}

} // namespace Functies
