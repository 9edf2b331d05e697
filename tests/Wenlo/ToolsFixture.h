#pragma once

// The Tools tab's tests: an application model over the sample workspace with
// its tools seeded, whose service records its calls, can hold or fail any of
// them, and keeps every connection update it was sent; a desktop that
// records what would have opened.

#include "AppModelTesting.h"
#include "FakeDesktop.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Environment.h"
#include "Platform/LinkOpener.h"

#include <QTest>

namespace wenlo::test {

class UpdateKeepingService final : public RecordingCanonService
{
public:
    UpdateKeepingService(SampleCanonService sample, std::shared_ptr<ServiceScript> script,
        std::shared_ptr<QList<ConnectionUpdate>> updates)
        : RecordingCanonService(std::move(sample), std::move(script))
        , m_updates(std::move(updates))
    {
    }

    QCoro::Task<Connection> updateConnection(QUuid id, ConnectionUpdate update) override
    {
        m_updates->append(update);
        Connection changed = co_await RecordingCanonService::updateConnection(id, std::move(update));
        co_return changed;
    }

private:
    std::shared_ptr<QList<ConnectionUpdate>> m_updates;
};

struct ToolsFixture {
    QTemporaryDir folder;
    QSettings settings {folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    InMemorySecretStore secrets;
    ScriptedSessionAPI sessions;
    ScriptedSignInSheet sheet;
    SampleCanonService sample {QStringLiteral("sample-key")};
    std::shared_ptr<ServiceScript> script = std::make_shared<ServiceScript>();
    std::shared_ptr<QList<ConnectionUpdate>> updates = std::make_shared<QList<ConnectionUpdate>>();
    FakeDesktop desktop;
    LinkOpener links {desktop};
    std::unique_ptr<AppModel> model;

    // `seeded`: the tool catalogue and connections in every state.
    explicit ToolsFixture(bool seeded = true)
    {
        markSecret(sample.validKey);
        if (seeded)
            sample.seedTools();
        model = std::make_unique<AppModel>(
            secrets, settings,
            [this](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<UpdateKeepingService>(sample.withKey(key), script, updates);
            },
            sessions, sheet, QStringLiteral("Test Machine"), QUrl(QStringLiteral("https://built-in.example")),
            ModelFixture::fastOptions());
    }

    ~ToolsFixture()
    {
        settleEvents();
        model.reset();
        settleEvents();
    }

    // Signs in with the sample key and waits for the connections.
    void connect()
    {
        const auto outcome = outcomeOf(model->connectWithKey(model->serverURL(), sample.validKey));
        QVERIFY2(!outcome.exception, qPrintable(outcome.describe()));
        QTRY_VERIFY(script->count(QStringLiteral("connections")) > 0);
        settleEvents();
        script->calls.clear();
    }

    Environment environment()
    {
        Environment env;
        env.app = model.get();
        env.links = &links;
        env.defaults = &settings;
        return env;
    }

    // The connection of that name the model holds (the first of them).
    Connection connection(const QString &name) const
    {
        for (const Connection &held : model->connections())
            if (held.name == name)
                return held;
        qWarning("No connection named %s", qPrintable(name));
        return {};
    }
};

// Runs the test's screenshots in the light and then the dark appearance.
template <class Shoot>
void inBothAppearances(Shoot shoot)
{
    shoot(QStringLiteral("light"));
    applyAppearance(Appearance::dark);
    shoot(QStringLiteral("dark"));
    applyAppearance(Appearance::light);
}

} // namespace wenlo::test
