#include "WidgetTesting.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

// The texts name the user's machine as "this computer" on every platform:
// no English or Norwegian text the application ships names a Mac or its
// parts.
class TestPlatformTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noTextNamesAMac_data()
    {
        QTest::addColumn<QString>("catalogue");
        for (const char *folder : {WENLO_APP_CATALOGUES_DIR, WENLO_KIT_CATALOGUES_DIR}) {
            const QDir dir(QString::fromUtf8(folder));
            const QStringList files = dir.entryList({QStringLiteral("*_nb.ts")}, QDir::Files);
            QVERIFY(!files.isEmpty());
            for (const QString &file : files)
                QTest::newRow(qPrintable(dir.dirName() + u'/' + file)) << dir.filePath(file);
        }
    }

    void noTextNamesAMac()
    {
        QFETCH(QString, catalogue);
        // Whole words only, so "machine", "maskin", "macro" or "Docker" never
        // count.
        static const QRegularExpression mac(QStringLiteral("\\b(Mac|Macs|macOS|Mac OS|Finder|Dock)\\b"));
        QFile file(catalogue);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList named;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() != u"source" && xml.name() != u"translation")
                continue;
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (mac.match(text).hasMatch())
                named.append(text);
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY2(named.isEmpty(), qPrintable(named.join(u'\n')));
    }
};

WENLO_WIDGET_TEST_MAIN(TestPlatformTexts)
#include "tst_platform_texts.moc"
