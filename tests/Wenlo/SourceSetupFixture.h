#pragma once

// The setup of connected tools over the sample workspace: a catalogue of
// five tools, connections seeded per test, a service that records and can
// hold or fail each call, and a continuous clock the test moves.

#include "AppFixture.h"
#include "AppModelTesting.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>

namespace wenlo::test {

struct SourceSetupFixture : AppFixture {
    // The sign-in wait re-reads every 10 ms and gives up after a minute on
    // the test's own clock, which stands still until the test moves it.
    static constexpr std::chrono::milliseconds recheck {10};
    static constexpr std::chrono::milliseconds limit {60'000};

    SourceSetupFixture()
    {
        sample->setConnectors({
            Connector {QStringLiteral("google_drive"), QStringLiteral("Google Drive"), QString(), true, false, false, true},
            Connector {QStringLiteral("gmail"), QStringLiteral("Gmail"), QString(), true, false, false, true},
            Connector {QStringLiteral("fiken"), QStringLiteral("Fiken"), QString(), false, true, true, false},
            Connector {QStringLiteral("mystore"), QStringLiteral("Mystore"), QString(), false, true, true, false},
            Connector {QStringLiteral("cropster"), QStringLiteral("Cropster"), QString(), false, true, true, false},
        });
        conversation.reset();
        AppModel::Options options;
        options.connectionRecheckInterval = recheck;
        options.connectionRecheckLimit = limit;
        options.continuousClock = [now = clockNow] { return *now; };
        const std::shared_ptr<SampleCanonService> base = sample;
        const std::shared_ptr<ServiceScript> calls = script;
        app = std::make_unique<AppModel>(secrets, defaults,
            [base, calls](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<RecordingCanonService>(base->withKey(key), calls);
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")), options);
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
        awaited(app->launch());
    }

    // A connection of `kind`, stored by the service and read into the model.
    Connection seedConnection(const QString &kind, const QString &name, bool signedIn, QList<SourceFolder> folders = {})
    {
        Connection connection;
        connection.id = QUuid::createUuid();
        connection.kind = kind;
        connection.name = name;
        connection.isSignedIn = signedIn;
        connection.folders = std::move(folders);
        sample->addConnection(connection);
        reload();
        return connection;
    }

    // Reads the catalogue and the connections into the model.
    void reload()
    {
        const qsizetype before = script->count(QStringLiteral("connections"));
        app->refreshConnections();
        QTRY_VERIFY(script->count(QStringLiteral("connections")) > before);
        settleEvents();
    }

    void advanceClock(std::chrono::milliseconds by) { *clockNow += by; }

    std::shared_ptr<ServiceScript> script = std::make_shared<ServiceScript>();
    std::shared_ptr<std::chrono::nanoseconds> clockNow = std::make_shared<std::chrono::nanoseconds>(0);
};

inline QString labelText(const QWidget &parent, const char *name)
{
    const auto *label = parent.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

inline QPushButton *pushButton(const QWidget &parent, const char *name)
{
    return parent.findChild<QPushButton *>(QString::fromLatin1(name));
}

inline QLineEdit *lineEdit(const QWidget &parent, const char *name)
{
    return parent.findChild<QLineEdit *>(QString::fromLatin1(name));
}

} // namespace wenlo::test
