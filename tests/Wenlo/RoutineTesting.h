#pragma once

// A routine runner over a test's application model, with a Claude Code whose
// runs end when the test says, with or without an error.

#include "WenloKit/ClaudeCode/ConversationEngine.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace wenlo::test {

class ScriptedChannel final : public ConversationChannel
{
public:
    QCoro::Task<> send(QString) override { co_return; }
    QCoro::Task<> interrupt() override { co_return; }
    void close() override { }
    void finish(std::optional<QString> error = std::nullopt) { m_events.push(ClaudeEvent::turnFinished(error)); }
};

class ScriptedEngine final : public ConversationEngine
{
public:
    QList<std::shared_ptr<ScriptedChannel>> channels;
    QCoro::Task<ClaudeCodeStatus> status() override { co_return ClaudeCodeStatus::notInstalled(); }
    QCoro::Task<std::shared_ptr<ConversationChannel>> start(ConversationSetup) override
    {
        auto channel = std::make_shared<ScriptedChannel>();
        channels.append(channel);
        co_return channel;
    }
    QCoro::Task<QList<ClaudeModel>> models() override { co_return QList<ClaudeModel>(); }
};

struct RunnerRig {
    RunnerRig(AppModel &app, QSettings &defaults)
    {
        RoutineRunner::Options options;
        options.conversationsFolder = folder.filePath(QStringLiteral("Conversations"));
        runner = std::make_unique<RoutineRunner>(app, engine, defaults, [this] { return canUseClaude; }, options);
    }
    ~RunnerRig()
    {
        // A run still waiting ends, so its task finishes with the runner.
        for (const auto &channel : engine.channels)
            channel->finish();
        QCoreApplication::processEvents();
        runner.reset();
    }

    // Queues a claimable run of a routine.
    static RoutineRun queue(SampleCanonService &sample, const QString &title, QUuid routineID = QUuid::createUuid())
    {
        RoutineRun run;
        run.id = QUuid::createUuid();
        run.routineID = routineID;
        run.title = title;
        run.createdAt = QDateTime::currentDateTimeUtc();
        sample.queueRun(ClaimedRoutineRun {run, QStringLiteral("Do it.")});
        return run;
    }

    bool canUseClaude = true;
    QTemporaryDir folder;
    ScriptedEngine engine;
    std::unique_ptr<RoutineRunner> runner;
};

} // namespace wenlo::test
