// Saving the attachment: the suggested file name, the save dialog's request
// and the written file.

#include "windowtest.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "model/ublreader.h"
#include "platform/seams.h"
#include "presentation/functies.h"
#include "tests/common/modalwidgets.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the values 0 to 255 once each, so a NUL, a CR or an LF that gets lost, changed or taken
// for an end of text shows up in a comparison.
QByteArray allByteValues()
{
    QByteArray bytes(256, '\0');
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int k = 0; k < 256; ++k)
        bytes[k] = char(k);
    return bytes;
}

// A file that cannot be opened reads the same as an empty one. Where that matters, as in save(),
// the folder listing tells the two apart.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly drops what the file held. A short write counts as a failure too.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a file name must never hold, whatever the attachment's reference.
QString unsafePart(const QString &name)
{
    // The first rule that the name breaks is described in the result, which serves as the failure
    // message. An empty result means no rule is broken.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("a name that is a folder");
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("a path separator");
        if (c == QLatin1Char('"'))
            return QStringLiteral("a double quote, which the file dialog reads as a list of names");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("a control character");
    }
    // The limit counts bytes, not characters: 200 times é is 200 characters but 400 bytes in
    // UTF-8.
    const QByteArray utf8 = name.toUtf8();
    if (utf8.size() > 255)
        return QStringLiteral("%1 bytes").arg(utf8.size());
    // Half of a surrogate pair has no UTF-8 form. It is encoded as a replacement, so the text that
    // comes back differs from the name.
    if (QString::fromUtf8(utf8) != name)
        return QStringLiteral("text that is no valid UTF-8");
    return QString();
}

// Decides which path save() lets the dialog give back. NewFile and ExistingFile give the same
// path; the row's existing bytes decide whether a file is there already.
enum class Choice { NewFile, ExistingFile, Cancel, UnderRegularFile, ExistingFolder };

// Who may write where, for the user who saves.
enum class Access {
    Writable,       // the folder and the file
    ReadOnlyFolder, // the file may be written, the folder not
    ReadOnlyFile,   // the folder may be written, the file not
    ReadOnly,       // neither
};

// The file's inode, or 0 when there is no file.
quint64 inode(const QString &path)
{
    struct stat info;
    // Comparing the number before and after a save tells a file written in place from one replaced
    // by a new file.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

// Takes write access away from a folder and a file for as long as it lives.
class AccessGuard
{
public:
    AccessGuard(const QString &folder, const QString &file, Access access) : m_folder(folder), m_file(file)
    {
        if (access == Access::ReadOnlyFile || access == Access::ReadOnly)
            QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Reading and entering the folder stay allowed, so the file in it can still be reached.
        // Making, renaming and removing entries is what gets refused.
        if (access == Access::ReadOnlyFolder || access == Access::ReadOnly)
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    // Also runs when a failing QCOMPARE returns early from save(). The folder has to be writable
    // again before its QTemporaryDir can remove what is in it.
    ~AccessGuard()
    {
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // In the row for a new file in a read-only folder there is no file to restore.
        if (QFile::exists(m_file))
            QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    QString m_folder;
    QString m_file;
};

} // namespace

// Lets the enums travel through the test table's columns as QVariant values. The macro has to
// stand outside any namespace and ahead of the first use in save_data().
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(Access)

class OpslaanTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Qt Test calls a slot ending in _data first, then runs the slot without that ending once for
    // each row.
    void suggestedName_data();
    void suggestedName();
    void dialogRequest_data();
    void dialogRequest();
    void dialogTakesTheName_data();
    void dialogTakesTheName();
    void save_data();
    void save();
    void saveButton();

private:
    // Files and temporary folders of these tests are made under here, and go when the test object
    // does.
    QTemporaryDir m_dir;
    // One entry for each time the replaced dialog was asked, so its size tells how often a save
    // got as far as the dialog.
    QList<platform::SaveDialogRequest> m_requests;
    QString m_answer; // what the save dialog gives back
    // The dialog function as it was before initTestCase() replaced it, for the one test that needs
    // a real dialog.
    std::function<QString(QWidget *, const platform::SaveDialogRequest &)> m_realSaveFile;
};

void OpslaanTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Has to come before the replacement below, or dialogTakesTheName() would get m_answer back
    // and no dialog would open.
    m_realSaveFile = platform::seams().saveFile;
    platform::seams().saveFile = [this](QWidget *, const platform::SaveDialogRequest &request) {
        m_requests.append(request);
        return m_answer;
    };
    Hoofdscherm();
}

// Runs before each data row, so the request counts start at zero and no answer or message carries
// over from the row before. An m_answer left empty acts as a cancelled dialog.
void OpslaanTest::init()
{
    m_requests.clear();
    m_answer.clear();
    presentationtest::clearMessages();
}

void OpslaanTest::suggestedName_data()
{
    QTest::addColumn<QString>("pdfName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain name") << "factuur" << "factuur.pdf";
    // A ".pdf" anywhere in the name is enough, so nothing is appended here. The next two rows show
    // that ".PDF" counts as well, but ".Pdf" does not.
    QTest::newRow(".pdf before another extension") << "scan.pdf.xml" << "scan.pdf.xml";
    QTest::newRow("upper-case extension") << "X.PDF" << "X.PDF";
    QTest::newRow("mixed-case extension is not found") << "rapport.Pdf" << "rapport.Pdf.pdf";
    QTest::newRow("empty") << "" << ".pdf";
    // The appended extension is what turns "." and ".." into ordinary file names.
    QTest::newRow("dot") << "." << "..pdf";
    QTest::newRow("dot dot") << ".." << "...pdf";
    // Only the slashes are replaced, one underscore each. The dots stay, as they lead nowhere
    // without a separator.
    QTest::newRow("up two folders") << "../../.bashrc" << ".._.._.bashrc.pdf";
    QTest::newRow("absolute path") << "/etc/passwd" << "_etc_passwd.pdf";
    QTest::newRow("only a slash") << "/" << "_.pdf";
    QTest::newRow("backslash") << "a\\b" << "a_b.pdf";
    QTest::newRow("quoted part") << "a\"b\"c" << "a_b_c.pdf";
    QTest::newRow("quoted parent folder") << "x\"..\".pdf" << "x_.._.pdf";
    QTest::newRow("only quotes") << "\"\"" << "__.pdf";
    // The length is passed because a NUL would otherwise end the text: a, NUL, b and ".pdf" make 7
    // units.
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b.pdf", 7) << "a_b.pdf";
    // The tab and the line feed give one underscore each, and the last four characters, from \r to
    // \x85, give four in a row.
    QTest::newRow("control characters") << QString::fromUtf16(u"t\tn\nr\r\x7f\x1b\x85.pdf") << "t_n_r____.pdf";
    // This character and the direction override below are not in the control category that
    // unsafePart() looks for, so only the expected name guards them.
    QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b.pdf") << "a_b.pdf";
    QTest::newRow("direction override") << QString::fromUtf16(u"factuur\u202Efdp.exe") << "factuur_fdp.exe.pdf";
    QTest::newRow("home folder") << "~root" << "_root.pdf";
    QTest::newRow("broken surrogate") << QString(QChar(0xd800)) + QStringLiteral("x.pdf") << "_x.pdf";
    QTest::newRow("accents kept") << QString::fromUtf16(u"Überweisung é.pdf")
                                  << QString::fromUtf16(u"Überweisung é.pdf");

    // Too long: cut at a character, the extension kept.
    QTest::newRow("400 bytes of two-byte characters")
        << QString(200, QChar(0xe9)) << QString(125, QChar(0xe9)) + QStringLiteral(".pdf");
    // The extension takes 4 of the 255 bytes, which leaves 251. Of é, at 2 bytes, 125 fit (250).
    // Of these faces, at 4 bytes, 62 fit (248), since a 63rd would need 252. A face is two QChars,
    // so a cut between them would leave half a pair.
    QString faces;
    for (int k = 0; k < 100; ++k)
        faces += QString::fromUtf16(u"\U0001F600");
    QString fewerFaces;
    for (int k = 0; k < 62; ++k)
        fewerFaces += QString::fromUtf16(u"\U0001F600");
    QTest::newRow("400 bytes of four-byte characters") << faces << fewerFaces + QStringLiteral(".pdf");
    // Without ".pdf" in the name the extension is appended, and the ".xml" falls away because it
    // lies beyond the 251 bytes that are kept.
    QTest::newRow("long name with two extensions")
        << QString(300, QLatin1Char('a')) + QStringLiteral(".xml")
        << QString(251, QLatin1Char('a')) + QStringLiteral(".pdf");
    // 251 + 4 is exactly 255, the longest name that is left uncut.
    QTest::newRow("255 bytes kept whole") << QString(251, QLatin1Char('b')) + QStringLiteral(".pdf")
                                          << QString(251, QLatin1Char('b')) + QStringLiteral(".pdf");
}

void OpslaanTest::suggestedName()
{
    QFETCH(QString, pdfName);
    QFETCH(QString, expected);
    const QString name = Functies::SuggestedFileName(pdfName);
    QCOMPARE(name, expected);
    // Judges the name apart from the expected column, so a row with a harmful expectation still
    // fails.
    const QString unsafe = unsafePart(name);
    QVERIFY2(unsafe.isEmpty(), qPrintable(unsafe));
}

// Unlike SuggestedFileName(), this path appends no extension: "/etc/passwd" becomes "_etc_passwd".
// That is why "." and ".." have to turn into "_" here, while an empty name stays empty.
void OpslaanTest::dialogRequest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suggested");

    QTest::newRow("bare name") << "factuur.pdf" << "factuur.pdf";
    QTest::newRow("path") << "/etc/passwd" << "_etc_passwd";
    QTest::newRow("parent folder") << ".." << "_";
    QTest::newRow("this folder") << "." << "_";
    QTest::newRow("nothing") << "" << "";
    QTest::newRow("quoted part") << "a\"b\"c.pdf" << "a_b_c.pdf";
}

// Whatever name it is given, the dialog starts in the documents folder and
// suggests one bare file name there; cancelling it writes nothing.
void OpslaanTest::dialogRequest()
{
    QFETCH(QString, name);
    QFETCH(QString, suggested);
    // Other tests leave files in m_dir as well, so only a change in the number counts.
    const int filesBefore = int(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());

    // init() has emptied m_answer, so the dialog counts as cancelled and the save must return
    // false.
    QVERIFY(!Functies::bOpslaanFile(name, QByteArray("data")));

    // Must hold before first() is called below, which needs a list that is not empty.
    QCOMPARE(m_requests.size(), 1);
    const platform::SaveDialogRequest &request = m_requests.first();
    QCOMPARE(request.startFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(request.prompt, QStringLiteral("Bestand opslaan als"));
    QCOMPARE(request.title, QStringLiteral("Bestand opslaan als..."));
    QCOMPARE(request.suggestedName, suggested);
    QCOMPARE(int(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()), filesBefore);
}

void OpslaanTest::dialogTakesTheName_data()
{
    QTest::addColumn<QString>("pdfName");

    QTest::newRow("plain name") << "factuur";
    QTest::newRow("quoted part") << "a\"b\"c";
    QTest::newRow("quoted parent folder") << "x\"..\".pdf";
    // Whether these characters are replaced is left open here. The test only asks that the dialog
    // gives back the name it was offered.
    QTest::newRow("wildcards") << "a*b?[c].pdf";
    QTest::newRow("up two folders") << "../../.bashrc";
    QTest::newRow("home folder") << "~root";
}

// The real save dialog, offering the suggested name, gives back that very
// name in its folder when the user just presses Enter.
void OpslaanTest::dialogTakesTheName()
{
    QFETCH(QString, pdfName);
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("dialog-XXXXXX")));
    QVERIFY(folder.isValid());
    const QString suggested = Functies::SuggestedFileName(pdfName);

    bool pressed = false;
    // Set up before the dialog opens, because the call to m_realSaveFile below does not return
    // until the dialog is closed.
    testsupport::whenModal<QFileDialog>([&](QFileDialog *dialog) {
        pressed = testsupport::pressEnterInNameField(dialog);
        if (dialog->isVisible()) // the dialog took the name for something else
            dialog->reject();
    });
    const platform::SaveDialogRequest request{folder.path(), QStringLiteral("Bestand opslaan als"), suggested,
                                              QStringLiteral("Bestand opslaan als...")};
    const QString chosen = m_realSaveFile(nullptr, request);

    // Checked first, so that a failed key press is not reported as a wrong file name.
    QVERIFY(pressed);
    QCOMPARE(chosen, QDir(folder.path()).filePath(suggested));
}

// A null existing means that no file is made beforehand, and the inPlace column is then not looked
// at. The written column is both the expected return value and whether the data must be in the
// file.
void OpslaanTest::save_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<Access>("access");
    QTest::addColumn<QByteArray>("existing"); // what the chosen file (or the one in its way) held before
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("inPlace"); // an existing file keeps its inode (written in place)

    // 4107 bytes ending in a recognisable tail: if "kort" were written over it without shortening
    // the file, the rest would still be there.
    const QByteArray longOld = QByteArray(4096, 'x') + "oude staart";
    const Access rw = Access::Writable;
    QTest::newRow("every byte value to a new file")
        << Choice::NewFile << rw << QByteArray() << allByteValues() << true << false;
    QTest::newRow("over a longer file") << Choice::ExistingFile << rw << longOld << QByteArray("kort") << true << false;
    QTest::newRow("every byte value over a file")
        << Choice::ExistingFile << rw << longOld << allByteValues() << true << false;
    // Saving no bytes is a success that leaves an empty file, not a cancelled save.
    QTest::newRow("nothing to write") << Choice::ExistingFile << rw << longOld << QByteArray("") << true << false;
    // inPlace is true because an untouched file keeps its inode as well.
    QTest::newRow("cancelled") << Choice::Cancel << rw << longOld << allByteValues() << false << true;
    QTest::newRow("folder that is a file")
        << Choice::UnderRegularFile << rw << longOld << allByteValues() << false << true;
    QTest::newRow("a folder chosen") << Choice::ExistingFolder << rw << QByteArray() << allByteValues() << false
                                     << false;

    // The safe replace needs a new file beside the chosen one; where the
    // folder does not allow that, a file that may be written is written in
    // place, and anything else fails.
    QTest::newRow("over a longer file in a read-only folder")
        << Choice::ExistingFile << Access::ReadOnlyFolder << longOld << QByteArray("kort") << true << true;
    QTest::newRow("every byte value over a file in a read-only folder")
        << Choice::ExistingFile << Access::ReadOnlyFolder << longOld << allByteValues() << true << true;
    QTest::newRow("new file in a read-only folder")
        << Choice::NewFile << Access::ReadOnlyFolder << QByteArray() << allByteValues() << false << false;
    // Replacing a file takes rights on the folder only, so the file system would allow it here.
    // The row demands that the file's own write protection is respected.
    QTest::newRow("read-only file")
        << Choice::ExistingFile << Access::ReadOnlyFile << longOld << allByteValues() << false << true;
    QTest::newRow("read-only file in a read-only folder")
        << Choice::ExistingFile << Access::ReadOnly << longOld << allByteValues() << false << true;
}

void OpslaanTest::save()
{
    QFETCH(Choice, choice);
    QFETCH(Access, access);
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, data);
    QFETCH(bool, written);
    QFETCH(bool, inPlace);
    if (access != Access::Writable && ::geteuid() == 0)
        QSKIP("needs a user other than root: root may write to read-only files and folders");

    // Each row gets a folder of its own, so the listing at the end can be compared in full.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("save-XXXXXX")));
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("bijlage.pdf"));
    // Tests for null, not for empty: an empty but non-null value would still make a file.
    if (!existing.isNull())
        QVERIFY(writeFile(file, existing));
    const quint64 inodeBefore = inode(file);
    switch (choice) {
    case Choice::NewFile:
    case Choice::ExistingFile:
        m_answer = file;
        break;
    case Choice::Cancel:
        m_answer.clear();
        break;
    case Choice::UnderRegularFile:
        // Fails whoever runs the test: a path cannot go through a file.
        m_answer = file + QStringLiteral("/x.pdf");
        break;
    case Choice::ExistingFolder:
        m_answer = dir.path();
        break;
    }

    {
        // The inner block ends the guard before the checks below, so that they and the removal of
        // dir find normal rights.
        AccessGuard guard(dir.path(), file, access);
        QCOMPARE(Functies::bOpslaanFile(QStringLiteral("bijlage.pdf"), data), written);
    }

    // Holds for the failing rows too: a save that fails must not ask a second time.
    QCOMPARE(m_requests.size(), 1);
    if (written) {
        QCOMPARE(readAll(file), data);
    } else if (!existing.isNull()) {
        // A save that fails must leave the old bytes whole.
        QCOMPARE(readAll(file), existing);
    }
    // The old file still exists while its replacement is made, so the two cannot share an inode
    // number and a replaced file always differs.
    if (!existing.isNull())
        QCOMPARE(inode(file) == inodeBefore, inPlace);
    // Nothing is left behind beside the file.
    QStringList expectedEntries;
    if (!existing.isNull() || written)
        expectedEntries << QStringLiteral("bijlage.pdf");
    // Hidden entries are listed too, so a temporary file whose name starts with a dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), expectedEntries);
}

// The button on the loaded invoice: its reference becomes the suggested
// name, its bytes the file; a cancelled dialog is reported.
void OpslaanTest::saveButton()
{
    const QByteArray bytes = allByteValues();
    const QString invoice = presentationtest::writeInvoice(m_dir.path(), QStringLiteral("factuur.xml"),
                                                           presentationtest::Attachment::Bytes, bytes,
                                                           QStringLiteral("../../.bashrc"));
    QVERIFY(!invoice.isEmpty());
    Functies::OpenUBL(invoice);
    QPushButton *button = Hoofdscherm()->PBpdfopslaan();
    // click() does nothing on a disabled button, so this gives a clearer failure than a missing
    // request would.
    QVERIFY(button->isEnabled());

    const QString target = m_dir.filePath(QStringLiteral("opgeslagen.pdf"));
    m_answer = target;
    // click() runs the connected code before it returns, so the results can be checked on the next
    // lines.
    button->click();
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests.first().suggestedName, QStringLiteral(".._.._.bashrc.pdf"));
    QCOMPARE(readAll(target), bytes);
    QVERIFY(presentationtest::messages().isEmpty());

    m_answer.clear();
    button->click();
    // No init() runs between the two clicks, so this request adds to the first one.
    QCOMPARE(m_requests.size(), 2);
    QCOMPARE(presentationtest::messages(), QStringList{QStringLiteral("Opslaan is mislukt of geannuleerd")});
    // The cancelled second save must leave the file from the first one alone.
    QCOMPARE(readAll(target), bytes);
}

// The test object lives here for the whole run, as the dialog replacement set in initTestCase()
// keeps a pointer to it.
int main(int argc, char **argv)
{
    OpslaanTest test;
    return presentationtest::runWithApplication(&test, argc, argv);
}

#include "opslaan_test.moc"
