/*
 * Checks the translation catalogues from two sides: the compiled .qm files are asked for a
 * Norwegian version of the listed texts, and the .ts files are read as XML and compared.
 * readCatalogue() turns a .ts file into Message values for three of the tests; the fourth looks at
 * file names alone. Each test gathers its findings in a list and checks it at the end, so one
 * failure names them all.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

struct Message {
    QString context;
    QString source;
    // One entry for a plain message, one per numerusform for a plural one; empty entries are kept.
    QStringList translations;
    bool numerus = false;
};

QList<Message> readCatalogue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            // Stays in force for the messages that follow, until the next name element replaces
            // it.
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            Message message;
            message.context = context;
            message.numerus = xml.attributes().value(QStringLiteral("numerus")) == QStringLiteral("yes");
            // Runs to this message's own end tag. The atEnd() check ends the loop on malformed or
            // cut-off XML, where that tag never comes.
            while (!(xml.isEndElement() && xml.name() == u"message") && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"source")
                    message.source = xml.readElementText();
                else if (xml.isStartElement() && (xml.name() == u"translation" || xml.name() == u"numerusform")) {
                    // For a plural message the translation element only wraps the numerusform
                    // elements. Reading its text here would swallow them all as one string;
                    // skipping it lets the loop reach each form, so two forms give two entries.
                    if (xml.name() == u"translation" && message.numerus)
                        continue;
                    message.translations.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
                }
            }
            messages.append(message);
        }
    }
    return messages;
}

QSet<QString> placeholders(const QString &text)
{
    // "%1 of %n" gives {"%1", "%n"}, and "%12" counts as one placeholder. Being a set, the result
    // ignores order and repeats.
    static const QRegularExpression pattern(QStringLiteral("%(\\d+|n)"));
    QSet<QString> found;
    for (const auto &match : pattern.globalMatch(text))
        found.insert(match.captured());
    return found;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextHasNorwegian()
    {
        const auto texts = readCatalogue(QStringLiteral(WENLO_TEXTS_TS));
        std::vector<std::unique_ptr<QTranslator>> translators;
        for (const QString &file : QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("*_nb.qm")})) {
            auto translator = std::make_unique<QTranslator>();
            QVERIFY(translator->load(file, QStringLiteral(":/i18n")));
            translators.push_back(std::move(translator));
        }
        QVERIFY(!translators.empty());

        QStringList missing;
        for (const auto &text : texts) {
            const QByteArray context = text.context.toUtf8();
            const QByteArray source = text.source.toUtf8();
            bool found = false;
            // The translators are asked directly, without being installed, and one hit is enough.
            // A plural text needs a number to pick a form, hence 1; -1 means that there is none.
            for (const auto &translator : translators)
                found = found || !translator->translate(context, source, nullptr, text.numerus ? 1 : -1).isEmpty();
            if (!found)
                missing.append(text.source);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("No Norwegian for:\n") + missing.join(u'\n')));
    }

    void translationsKeepPlaceholders()
    {
        QStringList wrong;
        const QDir folder(QStringLiteral(WENLO_CATALOGUES_DIR));
        for (const QString &file : folder.entryList({QStringLiteral("*.ts")})) {
            for (const auto &message : readCatalogue(folder.filePath(file))) {
                const auto expected = placeholders(message.source);
                for (const auto &translation : message.translations) {
                    // An empty translation is one not yet written, so it is passed over. For "%1
                    // of %2", "%2 av %1" passes because order is free, while "%1 av" is listed.
                    if (!translation.isEmpty() && placeholders(translation) != expected)
                        wrong.append(file + QStringLiteral(": ") + message.source + QStringLiteral(" -> ") + translation);
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // Catalogues are installed by their file names, which the core
    // library's and the application's share: one name used twice would hide
    // one of the two.
    void everyCatalogueHasItsOwnName()
    {
        QStringList folders {QStringLiteral(WENLO_CATALOGUES_DIR)};
#ifdef WENLO_LINKED_CATALOGUES_DIR
        // Without this macro only one folder is read, and names within one folder can't clash.
        folders.append(QStringLiteral(WENLO_LINKED_CATALOGUES_DIR));
#endif
        QHash<QString, QString> owners;
        QStringList clashes;
        for (const QString &folder : folders) {
            for (const QString &file : QDir(folder).entryList({QStringLiteral("*.ts")})) {
                if (owners.contains(file))
                    clashes.append(file + QStringLiteral(" in ") + owners.value(file) + QStringLiteral(" and ") + folder);
                owners.insert(file, folder);
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
    }

    // All catalogues are installed at once, so one text must read the same
    // in each of them; otherwise the last one installed would win.
    void catalogueAgreeOnSharedTexts()
    {
        QHash<QString, std::pair<QString, QStringList>> seen;
        QStringList clashes;
        const QDir folder(QStringLiteral(WENLO_CATALOGUES_DIR));
        for (const QString &file : folder.entryList({QStringLiteral("*_nb.ts")})) {
            for (const auto &message : readCatalogue(folder.filePath(file))) {
                // The separator keeps context "ab" with source "c" apart from context "a" with
                // source "bc".
                const QString key = message.context + u'\x1f' + message.source;
                const auto found = seen.constFind(key);
                // The first catalogue with a text sets the reference, and later ones are compared
                // with that, plural forms included.
                if (found == seen.cend())
                    seen.insert(key, {file, message.translations});
                else if (found->second != message.translations)
                    clashes.append(message.source + QStringLiteral(": ") + found->first + QStringLiteral(" and ") + file);
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
    }
};

WENLO_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
