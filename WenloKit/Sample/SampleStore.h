#pragma once

// The sample service's shared state. Reached only through
// SampleCanonService::withState, which holds the store's lock.

#include "WenloKit/CanonService.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <mutex>
#include <optional>
#include <utility>

namespace wenlo::sample {

struct State {
    QList<Entity> entities;                         // newest first
    QHash<QUuid, QList<Version>> versions;          // per entry, newest first
    qsizetype entityPageSize = 0;                   // 0: one page
    qsizetype objectPageSize = 0;                   // 0: one page
    QList<Draft> drafts;
    QList<ActionProposal> actions;
    QList<RoutineRun> runs;                         // newest first
    QList<ClaimedRoutineRun> claimable;             // oldest first
    ServerRuns serverRuns;
    QList<SavedConversation> conversations;
    QList<OpenQuestion> questions;
    QHash<QUuid, QList<SavedMessage>> messages;
    QList<Connection> connections;                  // newest first
    QList<SourceDocument> documents;                // oldest first
    QList<SourceChange> sourceChanges;
    QList<Member> members;
    QList<Invite> invites;
    QList<APIKey> apiKeys;
    QList<WorkspaceChoice> otherWorkspaces;
    QList<QUuid> switches;
    bool apiKey = false;
    QList<BusinessObject> objects;
    QList<GraphProposal> proposals;
    bool sessionEnded = false;
    // Seeded for the setup of connected tools.
    std::optional<QList<Connector>> connectors;
    QHash<QUuid, QHash<QString, QList<SourceFolder>>> folderTrees;
    QHash<QUuid, int> readsUntilSignedIn;
    std::optional<std::pair<QString, std::optional<QString>>> acceptedCredential;
    std::optional<ConnectionUpdate> lastConnectionUpdate;
    std::optional<QList<ActivityEvent>> auditEvents; // none: the sample's own page
    qsizetype auditPageSize = 100;
    // The address every sign-in of a tool starts at.
    std::optional<QUrl> signInAddress;
    // Seeded metric figures: the entry they answer for and the queries asked.
    QUuid channelMetric;
    QList<MetricQuery> metricQueries;
};

struct Store {
    std::mutex mutex; // not recursive: no operation calls another under it
    State state;
};

// The sample workspace's data. The entry types and entries are built once per
// process; everything else anew for each store.
Account sampleAccount();
const QList<EntityType> &sampleTypes();
const QList<Entity> &sampleEntities();
State initialState();
QList<BusinessObject> sampleObjects();
QList<GraphProposal> sampleProposals();

} // namespace wenlo::sample
