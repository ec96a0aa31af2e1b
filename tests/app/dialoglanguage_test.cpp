// The standard dialogs in the desktop's language. The application object
// installs Qt's own translation for the system locale: the real open and
// save dialogs, and the save dialog's question before it replaces a file,
// show Qt's texts in that language beside the program's own texts, which
// stay as they are.
//
// Qt reads the system locale from the environment when the application
// object is made, so ctest runs this program twice: under LANG=nl_NL.UTF-8
// and under LANG=C (LC_ALL, LC_MESSAGES and LANGUAGE unset). The texts
// expected are read from the translation Qt has for the locale found,
// loaded here on its own: Qt's Dutch under the first run, Qt's English
// under the second.

#include "appharness.h"
#include "tests/common/modalwidgets.h"

#include "platform/seams.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// One of Qt's own texts that the dialogs show: the label or button it is
// shown on, and its source text in Qt.
struct QtText
{
    const char *where;
    const char *context;
    const char *source;
};

const QList<QtText> kOpenDialogTexts = {
    {"lookInLabel", "QFileDialog", "Look in:"},
    {"fileNameLabel", "QFileDialog", "File &name:"},
    {"fileTypeLabel", "QFileDialog", "Files of type:"},
    {"accept", "QFileDialog", "&Open"},
    {"reject", "QPlatformTheme", "Cancel"},
};

// The save dialog's name label is the program's own text.
const QList<QtText> kSaveDialogTexts = {
    {"lookInLabel", "QFileDialog", "Look in:"},
    {"fileTypeLabel", "QFileDialog", "Files of type:"},
    {"accept", "QFileDialog", "&Save"},
    {"reject", "QPlatformTheme", "Cancel"},
};

// The question, its file name filled in, and its answers.
const QList<QtText> kReplaceQuestionTexts = {
    {"question", "QFileDialog", "%1 already exists.\nDo you want to replace it?"},
    {"yes", "QPlatformTheme", "&Yes"},
    {"no", "QPlatformTheme", "&No"},
};

const char kExistingName[] = "bijlage.pdf";

// A text as shown, "where: text", the question's file name filled in.
QString shownAs(const QtText &text, QString shown)
{
    if (shown.contains(QLatin1String("%1")))
        shown = shown.arg(QLatin1String(kExistingName));
    return QLatin1String(text.where) + QStringLiteral(": ") + shown;
}

// A text as Qt's English shows it.
QString inEnglish(const QtText &text)
{
    return shownAs(text, QString::fromUtf8(text.source));
}

// Qt's texts as the locale found should show them: the translation in Qt's
// file for that locale, or Qt's English where it has none.
class QtTexts
{
public:
    QtTexts()
    {
        m_loaded = m_translation.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    bool loaded() const { return m_loaded; }
    QString file() const { return m_translation.filePath(); }

    // The text shown, as "where: text".
    QString line(const QtText &text) const
    {
        const QString translated = m_loaded ? m_translation.translate(text.context, text.source) : QString();
        return translated.isEmpty() ? inEnglish(text) : shownAs(text, translated);
    }

    QStringList lines(const QList<QtText> &texts) const
    {
        QStringList all;
        for (const QtText &text : texts)
            all << line(text);
        return all;
    }

private:
    QTranslator m_translation;
    bool m_loaded = false;
};

const QtTexts &qtTexts()
{
    static const QtTexts texts;
    return texts;
}

// The texts a Qt file dialog shows in its title, on its labels and on its
// buttons, as "where: text", in the order of the tables above; a label
// that is not shown is left out.
QStringList dialogTexts(QFileDialog *dialog)
{
    QStringList shown{QStringLiteral("title: ") + dialog->windowTitle()};
    for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
        if (label && label->isVisible())
            shown << QLatin1String(name) + QStringLiteral(": ") + label->text();
    }
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    for (const auto role : {QDialogButtonBox::AcceptRole, QDialogButtonBox::RejectRole}) {
        for (QAbstractButton *button : buttons ? buttons->buttons() : QList<QAbstractButton *>()) {
            if (buttons->buttonRole(button) == role)
                shown << QLatin1String(role == QDialogButtonBox::AcceptRole ? "accept" : "reject")
                             + QStringLiteral(": ") + button->text();
        }
    }
    return shown;
}

// The title and question of a message box and its Yes and No buttons'
// texts.
QStringList questionTexts(QMessageBox *box)
{
    QStringList shown{QStringLiteral("title: ") + box->windowTitle(), QStringLiteral("question: ") + box->text()};
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        if (QAbstractButton *button = box->button(answer))
            shown << QLatin1String(answer == QMessageBox::Yes ? "yes" : "no") + QStringLiteral(": ")
                         + button->text();
    }
    return shown;
}

} // namespace

class DialogLanguageTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void translationOfTheLocale();
    void openDialog();
    void saveDialogOverAFile();
};

// The dialogs show with no warning from Qt but the offscreen platform's
// own: none about a translation or a text filled in.
void DialogLanguageTest::init()
{
    const QString platformsOwn = QStringLiteral("This plugin does not support propagateSizeHints");
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!%1)").arg(platformsOwn)));
}

// Under a Dutch locale Qt's Dutch translation is there, and every text the
// dialogs take from it differs from Qt's English; under the C locale there
// is none.
void DialogLanguageTest::translationOfTheLocale()
{
    const QLocale::Language language = QLocale::system().language();
    if (language == QLocale::C) {
        QVERIFY2(!qtTexts().loaded(), qPrintable(qtTexts().file()));
        return;
    }
    if (language != QLocale::Dutch)
        QSKIP("ctest runs this under LANG=nl_NL.UTF-8 and LANG=C");
    QVERIFY2(qtTexts().loaded(), "Qt's Dutch translation is not installed (qt6-translations-l10n)");
    QCOMPARE(QFileInfo(qtTexts().file()).fileName(), QStringLiteral("qtbase_nl.qm"));
    QStringList untranslated;
    for (const QtText &text : kOpenDialogTexts + kSaveDialogTexts + kReplaceQuestionTexts) {
        if (qtTexts().line(text) == inEnglish(text))
            untranslated << QLatin1String(text.source);
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(" | "))));
}

// The real open dialog: the program's title and file type, Qt's labels and
// buttons in the locale's language.
void DialogLanguageTest::openDialog()
{
    QStringList shown;
    QString fileType;
    testsupport::whenModal<QFileDialog>([&](QFileDialog *dialog) {
        shown = dialogTexts(dialog);
        fileType = dialog->selectedNameFilter();
        dialog->reject();
    });
    const platform::OpenDialogRequest request{QStringLiteral("Selecteer een UBL invoice"), QStringLiteral("xml/ubl"),
                                              {QStringLiteral("xml")}};
    const QString chosen = platform::seams().openFile(nullptr, request);

    QCOMPARE(chosen, QString());
    const QString title = QStringLiteral("title: Selecteer een UBL invoice");
    QCOMPARE(shown, QStringList{title} + qtTexts().lines(kOpenDialogTexts));
    QCOMPARE(fileType, QStringLiteral("xml/ubl (*.xml)"));
}

// The real save dialog, offering the name of a file that is there: the
// program's title and name label, Qt's other labels and buttons in the
// locale's language; Enter asks, in that language, whether to replace the
// file, and the answer Yes gives the file back.
void DialogLanguageTest::saveDialogOverAFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString existing = QDir(folder.path()).filePath(QLatin1String(kExistingName));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList shown;
    QStringList asked;
    testsupport::whenModal<QFileDialog>([&](QFileDialog *dialog) {
        shown = dialogTexts(dialog);
        testsupport::whenModal<QMessageBox>([&](QMessageBox *box) {
            asked = questionTexts(box);
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->reject();
        });
        if (!testsupport::pressEnterInNameField(dialog) || dialog->isVisible())
            dialog->reject();
    });
    const platform::SaveDialogRequest request{folder.path(), QStringLiteral("Bestand opslaan als"),
                                              QLatin1String(kExistingName), QStringLiteral("Bestand opslaan als...")};
    const QString chosen = platform::seams().saveFile(nullptr, request);

    QCOMPARE(chosen, existing);
    const QString title = QStringLiteral("title: Bestand opslaan als...");
    QStringList expected = QStringList{title} + qtTexts().lines(kSaveDialogTexts);
    expected.insert(2, QStringLiteral("fileNameLabel: Bestand opslaan als"));
    QCOMPARE(shown, expected);
    QCOMPARE(asked, QStringList{title} + qtTexts().lines(kReplaceQuestionTexts));
}

KESTRILA_APP_TEST_MAIN(DialogLanguageTest)
#include "dialoglanguage_test.moc"
