// The viewer keeps nothing between runs: with a home and configuration
// folder of the test's own, in which another Qt program left its file dialog
// settings, the real open and save dialogs read none of it and write nothing
// there.

#include "app/app.h"
#include "platform/seams.h"
#include "tests/common/modalwidgets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and folder below root, hidden ones included, relative to it.
QStringList tree(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// What a dialog showed when it opened.
struct Seen
{
    bool shown = false;
    QString folder;
    QStringList history;
    QFileDialog::ViewMode viewMode = QFileDialog::Detail;
};

} // namespace

class NoSettingsTest : public QObject
{
    Q_OBJECT
public:
    NoSettingsTest(const QString &home, const QString &rememberedFolder, const QByteArray &settings)
        : m_home(home), m_rememberedFolder(rememberedFolder), m_settings(settings)
    {
    }

private slots:
    void dialogs_data();
    void dialogs();
    void homeHoldsNothingNew();

private:
    // Shows the dialog through the real seam and answers it: cancels it, or
    // takes the name it offers. Returns the chosen path.
    QString run(bool save, bool choose, Seen *seen);

    QString m_home;
    QString m_rememberedFolder;
    QByteArray m_settings;
    QTemporaryDir m_saveFolder;
};

QString NoSettingsTest::run(bool save, bool choose, Seen *seen)
{
    testsupport::whenModal<QFileDialog>([seen, choose](QFileDialog *dialog) {
        seen->shown = true;
        seen->folder = dialog->directory().absolutePath();
        seen->history = dialog->history();
        seen->viewMode = dialog->viewMode();
        if (!choose || !testsupport::pressEnterInNameField(dialog))
            dialog->reject();
    });
    if (!save) {
        const platform::OpenDialogRequest request{QStringLiteral("Selecteer een UBL invoice"),
                                                  QStringLiteral("xml/ubl"), {QStringLiteral("xml")}};
        return platform::seams().openFile(nullptr, request);
    }
    const platform::SaveDialogRequest request{m_saveFolder.path(), QStringLiteral("Bestand opslaan als"),
                                              QStringLiteral("bijlage.pdf"), QStringLiteral("Bestand opslaan als...")};
    return platform::seams().saveFile(nullptr, request);
}

void NoSettingsTest::dialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("choose");
    QTest::newRow("open dialog cancelled") << false << false;
    QTest::newRow("save dialog cancelled") << true << false;
    QTest::newRow("save dialog taken") << true << true;
    QTest::newRow("open dialog cancelled again") << false << false;
}

// Neither dialog starts in the remembered folder or takes the remembered
// view, and its history holds only the folder it shows, none of an earlier
// dialog; one that is answered gives the name it offered.
void NoSettingsTest::dialogs()
{
    QFETCH(bool, save);
    QFETCH(bool, choose);
    QVERIFY(m_saveFolder.isValid());

    Seen seen;
    const QString chosen = run(save, choose, &seen);

    QVERIFY(seen.shown);
    QVERIFY2(seen.folder != m_rememberedFolder, qPrintable(seen.folder));
    QCOMPARE(seen.viewMode, QFileDialog::Detail); // the remembered one is List
    QCOMPARE(seen.history, QStringList{seen.folder}); // no folder of an earlier dialog
    QCOMPARE(chosen, choose ? QDir(m_saveFolder.path()).filePath(QStringLiteral("bijlage.pdf")) : QString());
}

// Runs last: after every dialog has gone, the home folder holds what it held
// at the start, the other program's settings unchanged.
void NoSettingsTest::homeHoldsNothingNew()
{
    QCOMPARE(tree(m_home), (QStringList{QStringLiteral(".config"), QStringLiteral(".config/QtProject.conf")}));
    QCOMPARE(readAll(QDir(m_home).filePath(QStringLiteral(".config/QtProject.conf"))), m_settings);
}

int main(int argc, char **argv)
{
    // The home and configuration folders are the test's own before Qt looks
    // for either.
    QTemporaryDir home;
    QTemporaryDir rememberedFolder;
    if (!home.isValid() || !rememberedFolder.isValid() || !QDir(home.path()).mkdir(QStringLiteral(".config")))
        return 1;
    const QString config = QDir(home.path()).filePath(QStringLiteral(".config"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + QStringLiteral("/.cache")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/state")));

    const QString remembered = QDir(rememberedFolder.path()).canonicalPath();
    const QByteArray url = QUrl::fromLocalFile(remembered).toEncoded();
    const QByteArray settings =
        "[FileDialog]\nhistory=" + url + "\nlastVisited=" + url + "\nqtVersion=6.4.2\nviewMode=List\n";
    QFile file(QDir(config).filePath(QStringLiteral("QtProject.conf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size())
        return 1;
    file.close();

    ui::App app(argc, argv);
    NoSettingsTest test(home.path(), remembered, settings);
    return QTest::qExec(&test, argc, argv);
}

#include "nosettings_test.moc"
