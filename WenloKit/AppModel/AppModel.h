#pragma once

// The one observable state of the application: the sign-in phase and the
// web sign-in, the server address, the canon service of the connection,
// every list the views show with its selections, and the operations that the
// views, the conversation models and the routine runner call.
//
// One QObject on the main thread; every read, write and operation belongs
// there. Its operations live in one source file per topic (AppModel*.cpp).
//
// Rules every operation follows (the helpers below the public API do them):
// - It reads `service` once when it starts (requireService(), which throws
//   WenloError::unauthenticated when there is none, before anything is
//   called) and uses that service to the end.
// - It hands the service's error to its caller unchanged; views start
//   operations through perform(), which puts the message into actionError.
// - After every co_await it checks the StateGuard it took at its start: once
//   the state was reset (sign-out, workspace switch) or the model is gone, it
//   writes nothing more into the model, and throws Superseded; once the
//   server had taken its change, TakenThenSuperseded, so that nobody tells
//   a change that was made as lost.
// - Loaders report nothing: a failed call leaves the list as it was.
// - The API key lives only in apiKey and the secret store: never in the
//   settings, a log line or an error text.

#include "WenloKit/AppModel/AppTask.h"
#include "WenloKit/AppModel/SessionHolds.h"
#include "WenloKit/AppModel/ConversationInspectorItem.h"
#include "WenloKit/CanonService.h"
#include "WenloKit/Drafts/EditorRequest.h"
#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Guidance/SidebarItem.h"
#include "WenloKit/Guidance/TodayDigest.h"
#include "WenloKit/Identity/SignIn.h"
#include "WenloKit/Live/SecretStore.h"
#include "WenloKit/Live/Session.h"
#include "WenloKit/Support/Clock.h"
#include "WenloKit/Support/Property.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace wenlo {

class AppModel : public QObject
{
    Q_OBJECT

public:
    using ServicePointer = std::shared_ptr<CanonService>;
    // Makes the canon service for a server address and an API key.
    using ServiceFactory = std::function<ServicePointer(const QUrl &serverURL, const QString &apiKey)>;

    // Where the application stands in signing in.
    class Phase
    {
    public:
        enum class Case { launching, signedOut, signedIn };

        static Phase launching() { return Phase(Case::launching, std::nullopt); }
        static Phase signedOut() { return Phase(Case::signedOut, std::nullopt); }
        static Phase signedIn(Account account) { return Phase(Case::signedIn, std::move(account)); }

        Case phaseCase() const { return m_case; }
        bool isSignedIn() const { return m_case == Case::signedIn; }
        // The account of signedIn, else null.
        const Account *account() const { return m_account ? &*m_account : nullptr; }

        bool operator==(const Phase &) const = default;

    private:
        Phase(Case phaseCase, std::optional<Account> account)
            : m_case(phaseCase)
            , m_account(std::move(account))
        {
        }
        Case m_case;
        std::optional<Account> m_account;
    };

    // What the sign-in screen asks next.
    class SignInStep
    {
    public:
        enum class Case { chooseWorkspace, noWorkspace };

        // Signed in with two or more workspaces: choose one.
        static SignInStep chooseWorkspace(QString name, QString email, QList<WorkspaceChoice> workspaces)
        {
            return SignInStep(Case::chooseWorkspace, std::move(name), std::move(email), std::move(workspaces));
        }
        // Signed in without a key and with fewer than two workspaces: create the first.
        static SignInStep noWorkspace(QString name, QString email)
        {
            return SignInStep(Case::noWorkspace, std::move(name), std::move(email), {});
        }

        Case stepCase() const { return m_case; }
        const QString &name() const { return m_name; }
        const QString &email() const { return m_email; }
        // The choices of chooseWorkspace, in the server's order; empty for noWorkspace.
        const QList<WorkspaceChoice> &workspaces() const { return m_workspaces; }

        bool operator==(const SignInStep &) const = default;

    private:
        SignInStep(Case stepCase, QString name, QString email, QList<WorkspaceChoice> workspaces)
            : m_case(stepCase)
            , m_name(std::move(name))
            , m_email(std::move(email))
            , m_workspaces(std::move(workspaces))
        {
        }
        Case m_case;
        QString m_name;
        QString m_email;
        QList<WorkspaceChoice> m_workspaces;
    };

    // A web sign-in whose grant has not yet been exchanged for a key. No
    // equality: every assignment notifies.
    struct PendingSignIn {
        QUrl serverURL;
        SignInGrant grant;
    };

    // Timer lengths and clocks; tests shorten the timers.
    struct Options {
        // The periodic re-read of the account and the business lists.
        std::chrono::milliseconds refreshInterval {30'000};
        // How long the entry and object searches wait for typing to stop.
        std::chrono::milliseconds searchDebounce {250};
        // After a connected tool's browser sign-in: the pause between two
        // re-reads of the connections, and how long they go on at most,
        // measured on `continuousClock`.
        std::chrono::milliseconds connectionRecheckInterval {2'000};
        std::chrono::milliseconds connectionRecheckLimit {300'000};
        // A clock that keeps counting while the machine sleeps.
        std::function<std::chrono::nanoseconds()> continuousClock = continuousNow;
        // The time zone a new workspace is set to.
        const Clock *clock = &Clock::system();
    };

    // Thrown by an operation that finds, after a suspension, that the state
    // it started in is gone (a sign-out, a workspace switch, a newer
    // sign-in): it stops without changing anything and without a message.
    class Superseded : public std::exception
    {
    public:
        const char *what() const noexcept override { return "superseded by a newer state"; }
    };
    // Thrown in place of Superseded once the server has taken the change
    // the operation sent: the change is made in the workspace that was
    // left, though the model, which serves another state by now, shows
    // nothing of it. Not whole when the state was left between two of the
    // operation's requests and the later ones were never sent.
    class TakenThenSuperseded : public Superseded
    {
    public:
        explicit TakenThenSuperseded(bool whole = true) : m_whole(whole) { }
        bool isWhole() const { return m_whole; }
        const char *what() const noexcept override { return "taken by the server, then superseded by a newer state"; }

    private:
        bool m_whole;
    };

    // The built-in address of the product's server.
    static QUrl productionServerURL();
    // The staleness limit until the server's coverage says otherwise.
    static constexpr qint64 defaultStaleAfterDays = 90;
    // The settings key of the server address.
    static QString serverURLKey();

    // The services must outlive the model and every task it starts. Reads the
    // environment ("WENLO_SERVER_URL") and the settings to choose serverURL;
    // touches neither the secret store nor the network.
    AppModel(SecretStore &secrets, QSettings &defaults, ServiceFactory makeService, SessionAPI &sessions,
             SignInSheet &signInSheet, QString device, QUrl defaultServerURL, QObject *parent = nullptr);
    AppModel(SecretStore &secrets, QSettings &defaults, ServiceFactory makeService, SessionAPI &sessions,
             SignInSheet &signInSheet, QString device, QUrl defaultServerURL, Options options,
             QObject *parent = nullptr);
    ~AppModel() override;

    // Set once at creation.
    SecretStore &secrets() const { return m_secrets; }
    QSettings &defaults() const { return m_defaults; }
    const ServiceFactory &makeService() const { return m_makeService; }
    SessionAPI &sessions() const { return m_sessions; }
    SignInSheet &signInSheet() const { return m_signInSheet; }
    const QString &device() const { return m_device; }
    const QUrl &defaultServerURL() const { return m_defaultServerURL; }
    const Options &options() const { return m_options; }

    // Observed state. Each setter stores the value and emits its signal only
    // when the value differs.
    const Phase &phase() const { return m_phase; }
    const QList<EntityType> &types() const { return m_types; }
    const std::optional<SidebarItem> &selection() const { return m_selection; }
    const QString &search() const { return m_search; }
    const std::optional<QUuid> &selectedEntityID() const { return m_selectedEntityID; }
    const std::optional<EditorRequest> &editorRequest() const { return m_editorRequest; }
    const QHash<QUuid, Entity> &latest() const { return m_latest; }
    const std::optional<QString> &actionError() const { return m_actionError; }
    const QList<Draft> &inbox() const { return m_inbox; }
    const QList<ActionProposal> &actions() const { return m_actions; }
    const std::optional<QUuid> &selectedActionID() const { return m_selectedActionID; }
    const std::optional<QUuid> &selectedDraftID() const { return m_selectedDraftID; }
    const std::optional<QUuid> &citedEntityID() const { return m_citedEntityID; }
    qint64 draftsRevision() const { return m_draftsRevision; }
    const std::optional<QString> &apiKey() const { return m_apiKey; }
    const QList<Entity> &entities() const { return m_entities; }
    bool isLoadingEntities() const { return m_isLoadingEntities; }
    const std::optional<QString> &listError() const { return m_listError; }
    const std::optional<QString> &nextCursor() const { return m_nextCursor; }
    const QUrl &serverURL() const { return m_serverURL; }
    const ServicePointer &service() const { return m_service; }
    const std::optional<PendingSignIn> &pendingSignIn() const { return m_pendingSignIn; }
    const QList<RoutineRun> &routineRuns() const { return m_routineRuns; }
    const std::optional<ServerRuns> &serverRuns() const { return m_serverRuns; }
    const std::optional<QUuid> &citedObjectID() const { return m_citedObjectID; }
    const QList<SignInProvider> &signInProviders() const { return m_signInProviders; }
    const std::optional<SignInStep> &signInStep() const { return m_signInStep; }
    bool isSession() const { return m_isSession; }
    bool serverAnswered() const { return m_serverAnswered; }
    bool isConnectingToServer() const { return m_isConnectingToServer; }
    const QList<WorkspaceChoice> &workspaces() const { return m_workspaces; }
    bool isCreatingWorkspace() const { return m_isCreatingWorkspace; }
    const QList<TypeCoverage> &coverage() const { return m_coverage; }
    qint64 staleAfterDays() const { return m_staleAfterDays; }
    const std::optional<QString> &selectedHealthTypeKey() const { return m_selectedHealthTypeKey; }
    const QList<OpenQuestion> &openQuestions() const { return m_openQuestions; }
    const QList<Member> &members() const { return m_members; }
    const std::optional<QUuid> &selectedQuestionID() const { return m_selectedQuestionID; }
    const std::optional<QString> &questionFilter() const { return m_questionFilter; }
    const QList<Invite> &invites() const { return m_invites; }
    const QList<APIKey> &apiKeys() const { return m_apiKeys; }
    const QList<APIKey> &connectedTools() const { return m_connectedTools; }
    const QList<Connector> &connectors() const { return m_connectors; }
    const QList<Connection> &connections() const { return m_connections; }
    const QList<SourceDocument> &newDocuments() const { return m_newDocuments; }
    const QList<BusinessType> &businessTypes() const { return m_businessTypes; }
    const QList<BusinessObjectSummary> &objects() const { return m_objects; }
    bool isLoadingObjects() const { return m_isLoadingObjects; }
    const std::optional<QString> &objectsCursor() const { return m_objectsCursor; }
    const QString &objectSearch() const { return m_objectSearch; }
    const std::optional<BusinessRelatedFilter> &objectsRelated() const { return m_objectsRelated; }
    const std::optional<QUuid> &selectedObjectID() const { return m_selectedObjectID; }
    qint64 businessRevision() const { return m_businessRevision; }
    const QList<GraphProposal> &graphProposals() const { return m_graphProposals; }
    const QList<MatchGroup> &matchGroups() const { return m_matchGroups; }
    qint64 matchGroupsWaiting() const { return m_matchGroupsWaiting; }
    qint64 sureMatchGroups() const { return m_sureMatchGroups; }
    const std::optional<QUuid> &selectedProposalID() const { return m_selectedProposalID; }
    const QList<SavedConversation> &savedConversations() const { return m_savedConversations; }

    void setPhase(Phase value);
    void setTypes(QList<EntityType> value);
    void setSelection(std::optional<SidebarItem> value);
    void setSearch(QString value);
    void setSelectedEntityID(std::optional<QUuid> value);
    void setEditorRequest(std::optional<EditorRequest> value);
    void setLatest(QHash<QUuid, Entity> value);
    void setActionError(std::optional<QString> value);
    void setInbox(QList<Draft> value);
    void setActions(QList<ActionProposal> value);
    void setSelectedActionID(std::optional<QUuid> value);
    void setSelectedDraftID(std::optional<QUuid> value);
    void setCitedEntityID(std::optional<QUuid> value);
    void raiseDraftsRevision();
    void setApiKey(std::optional<QString> value);
    void setEntities(QList<Entity> value);
    void setIsLoadingEntities(bool value);
    void setListError(std::optional<QString> value);
    void setNextCursor(std::optional<QString> value);
    void setServerURL(QUrl value);
    void setRoutineRuns(QList<RoutineRun> value);
    void setServerRuns(std::optional<ServerRuns> value);
    void setCitedObjectID(std::optional<QUuid> value);
    void setSignInProviders(QList<SignInProvider> value);
    void setSignInStep(std::optional<SignInStep> value);
    void setIsSession(bool value);
    void setServerAnswered(bool value);
    void setIsConnectingToServer(bool value);
    void setWorkspaces(QList<WorkspaceChoice> value);
    void setIsCreatingWorkspace(bool value);
    void setCoverage(QList<TypeCoverage> value);
    void setStaleAfterDays(qint64 value);
    void setSelectedHealthTypeKey(std::optional<QString> value);
    void setOpenQuestions(QList<OpenQuestion> value);
    void setMembers(QList<Member> value);
    void setSelectedQuestionID(std::optional<QUuid> value);
    void setQuestionFilter(std::optional<QString> value);
    void setInvites(QList<Invite> value);
    void setApiKeys(QList<APIKey> value);
    void setConnectedTools(QList<APIKey> value);
    void setConnectors(QList<Connector> value);
    void setConnections(QList<Connection> value);
    void setNewDocuments(QList<SourceDocument> value);
    void setBusinessTypes(QList<BusinessType> value);
    void setObjects(QList<BusinessObjectSummary> value);
    void setIsLoadingObjects(bool value);
    void setObjectsCursor(std::optional<QString> value);
    void setObjectSearch(QString value);
    void setObjectsRelated(std::optional<BusinessRelatedFilter> value);
    void setSelectedObjectID(std::optional<QUuid> value);
    void raiseBusinessRevision();
    void setGraphProposals(QList<GraphProposal> value);
    void setMatchGroups(QList<MatchGroup> value);
    void setMatchGroupsWaiting(qint64 value);
    void setSureMatchGroups(qint64 value);
    void setSelectedProposalID(std::optional<QUuid> value);
    void setSavedConversations(QList<SavedConversation> value);

    // Derived values.
    // The account of a signed-in phase.
    std::optional<Account> account() const;
    // The first entry type with that key.
    std::optional<EntityType> entityType(const QString &key) const;
    // Signed in with any role but viewer.
    bool canEdit() const;
    // Signed in as admin or owner with restricted clearance.
    bool isAdminOrOwner() const;
    // Signed in as admin or owner, whatever the clearance.
    bool hasAdminRole() const;
    // Whether a returned connection synced since the stored copy of it.
    bool hasNewSync(const Connection &returned) const;

    // Runs a view's operation in the background; its failure becomes
    // actionError. Success leaves actionError as it is.
    void perform(std::function<QCoro::Task<>()> operation);

    // Held by work that must still reach the server with the key of the
    // workspace signed in to now, also once it is left (a routine run's
    // report, a conversation's last save): a sign-out ends the session only
    // after every hold taken in that workspace was let go.
    SessionHolds::Hold holdSession() const { return m_sessionHolds.take(); }

    // --- Lists (AppModelLists.cpp) ---
    // Cancel the running load and start one for the current selection and
    // search (entries) or object type, objectSearch and objectsRelated
    // (objects); with `debounce` the load first waits for typing to stop.
    void reloadEntities(bool debounce);
    void reloadObjects(bool debounce);
    // Each starts, when there is a service, a task running its loader with
    // that service and returns at once; without one it does nothing.
    void refreshInbox();
    void refreshActions();
    void refreshRoutineRuns();
    void refreshServerRuns();
    void refreshSavedConversations();
    void refreshCoverage();
    void refreshOpenQuestions();
    void refreshConnections();
    void refreshBusinessTypes();
    // Without a service it empties `workspaces`.
    void refreshWorkspaces();
    // The loaders: each fills its lists from the given service and reports
    // nothing (a failure keeps the list, except serverRuns, which a failed
    // load empties).
    QCoro::Task<> loadInbox(ServicePointer service);
    QCoro::Task<> loadActions(ServicePointer service);
    QCoro::Task<> loadRoutineRuns(ServicePointer service);
    QCoro::Task<> loadWorkspaceAI(ServicePointer service);
    QCoro::Task<> loadSavedConversations(ServicePointer service);
    QCoro::Task<> loadCoverage(ServicePointer service);
    // The open questions, and the members when none are held yet.
    QCoro::Task<> loadOpenQuestions(ServicePointer service);
    // New documents, connectors and connections, as the account's rights allow.
    QCoro::Task<> loadSources(ServicePointer service);
    // The business types, then the graph proposals and match groups.
    QCoro::Task<> loadBusinessTypes(ServicePointer service);
    // Graph proposals (editors and up) and match groups (isAdminOrOwner).
    QCoro::Task<> loadGraphProposals();
    // Forbidden or not found marks the key as not a session's.
    QCoro::Task<> loadWorkspaces(ServicePointer service);
    // The first page of the entry list and of the object list; the bodies of
    // the tasks reloadEntities and reloadObjects start.
    QCoro::Task<> loadEntityList(bool debounce, ServicePointer service, EntityQuery query, AppTask task);
    QCoro::Task<> loadObjectList(bool debounce, ServicePointer service, QString typeKey, QString search,
                                 std::optional<BusinessRelatedFilter> related, AppTask task);

    // --- Launch, connection, server address and sign-out (AppModelLaunch.cpp) ---
    // Connects with the stored key or ends signed out; never fails. A key the
    // server rejects is deleted.
    QCoro::Task<> launch();
    // Makes the service and loads the account and entry types; on success
    // the model is signed in at that address (serverURL is always the
    // address of the service) and the lists load. A failure changes nothing.
    // Neither the key nor the address is stored: the callers do that.
    QCoro::Task<> connectWithKey(QUrl serverURL, QString apiKey);
    // A typed address and key: checks, connects, stores the address, then
    // saves the key. A failed save is thrown after the rest is in place.
    QCoro::Task<> signInWithKey(QString serverAddress, QString apiKey);
    // The accepted URL, or none: https with a host, or http to this machine.
    static std::optional<QUrl> checkServerAddress(const QString &address);
    // While signed out: stores another server address. Throws
    // WenloError::invalidServerURL and changes nothing when refused.
    void changeServer(const QString &serverAddress);
    // Forgets the web sign-in in progress; one still waiting in the browser
    // ends as canceled.
    void cancelPendingSignIn();
    // Replaces the periodic refresh of the connection.
    void startRefreshLoop(std::chrono::milliseconds interval);
    // Re-reads the account; failures are dropped.
    QCoro::Task<> refreshAccount();
    QCoro::Task<> setContentLanguage(QString code);
    // Failures are dropped; without a service it does nothing.
    QCoro::Task<> setTimeZone(QString identifier);
    void signOut();
    // Empties every list and selection of the workspace.
    void resetState();

    // --- Web sign-in and workspaces (AppModelSignIn.cpp) ---
    // Failures are dropped: an empty list and serverAnswered false.
    QCoro::Task<> loadSignInProviders();
    QCoro::Task<> signIn(SignInProvider provider);
    QCoro::Task<> chooseWorkspace(QUuid workspaceID);
    QCoro::Task<> createWorkspace(QString companyName, QString contentLanguage, std::optional<QUrl> website);
    // Does nothing without a session, or for the workspace already in use.
    QCoro::Task<> switchWorkspace(QUuid workspaceID);
    QCoro::Task<> createAnotherWorkspace(QString name, QString contentLanguage, std::optional<QUrl> website);
    // The settings key under which a workspace's website is remembered.
    static QString websiteKey(const QUuid &workspaceID);

    // Each topic block below belongs to its source file. A block starts in
    // public access; private helpers of a topic follow a `private:` line
    // inside its block, and the next block opens with `public:` again.

    // --- Entries: paging, saving and changing entries (AppModelEntries.cpp) ---
public:
    // Whether the entry list can ask for its next page: a cursor, and no load
    // running or waiting to run.
    bool canLoadMoreEntities() const;
    // Appends the next page of the current list; does nothing unless
    // canLoadMoreEntities() holds and the selection lists entries. A reload
    // cancels it, so its rows never join a newer list.
    void loadMoreEntities();
    // The first page of one type's entries; nothing is stored.
    QCoro::Task<QList<Entity>> loadEntities(QString typeKey);
    // Every entry of the workspace, page after page, until a page has no
    // successor; nothing is stored.
    QCoro::Task<QList<Entity>> allEntries();
    // The entry, also put into `latest` and into its row of `entities`.
    QCoro::Task<Entity> loadEntity(QUuid id);
    QCoro::Task<QList<Version>> loadVersions(QUuid id);
    // The editor's working copy: the entry, or the fields of its pending
    // first version when it has no published one.
    QCoro::Task<EntityDraft> loadEntryForEditing(QUuid id);
    // Creates the entry, or proposes a version and patches the settings; a
    // new title of a shared entry needs the right to save directly and
    // cannot wait for review.
    QCoro::Task<SaveOutcome> saveDraft(EntityDraft draft);
    // Changes the settings and gives the entry as reloaded.
    QCoro::Task<Entity> updateEntity(QUuid id, EntityPatch patch);
    QCoro::Task<TypeChangePreview> previewTypeChange(QUuid id, QString typeKey);
    // Moves the entry to another type and shows it there.
    QCoro::Task<> changeEntityType(QUuid id, QString typeKey);
    // Records that the entry was checked and gives it as reloaded.
    QCoro::Task<Entity> verifyEntity(QUuid id);

private:
    QCoro::Task<> loadNextEntityPage(ServicePointer service, EntityQuery query, QString cursor, AppTask task);
    // Pages of the query until one has no successor or `enough` entries are
    // held; a cursor that does not move on ends it early with actionError set.
    QCoro::Task<QList<Entity>> readEntryPages(ServicePointer service, EntityQuery query, qsizetype enough);
    // loadEntity on a service taken earlier.
    QCoro::Task<Entity> fetchEntity(ServicePointer service, QUuid id);
    // fetchEntity once the server has taken a change of the entry: a state
    // left meanwhile leaves the change made (TakenThenSuperseded).
    QCoro::Task<Entity> fetchChangedEntity(ServicePointer service, QUuid id);
    void storeLatest(const Entity &entity);
    // Into `latest`, and into the entry's row of `entities` when it is listed.
    void storeEntity(const Entity &entity);
    QCoro::Task<SaveOutcome> saveNewEntry(ServicePointer service, EntityDraft draft);
    QCoro::Task<SaveOutcome> saveExistingEntry(ServicePointer service, EntityDraft draft);

    // --- Actions, members, routine runs and AI keys (AppModelActions.cpp) ---
public:
    // Saves the e-mail as a draft in the user's mailbox.
    QCoro::Task<SavedEmailDraft> executeAction(EmailPreview email);
    // The draft saved for a proposal, or none.
    QCoro::Task<std::optional<SavedEmailDraft>> loadEmailDraft(QUuid proposalID);
    // The activity bar's refresh: the routine runs, and the connections for
    // every role above viewer.
    void refreshRunsAndConnections();
    QCoro::Task<> loadRunsAndConnections(ServicePointer service);
    QCoro::Task<QList<RoutineRun>> loadRunsOfRoutine(QUuid routineID);
    // The server's answer replaces serverRuns; the key is not kept here.
    QCoro::Task<> setProviderKey(AIProvider provider, QString key, std::optional<QString> model, bool use);
    QCoro::Task<> removeProviderKey(AIProvider provider);
    // Starts the loads of everything the Today view shows; returns at once.
    void refreshToday();
    // The Today digest of the loaded actions, drafts, questions and runs.
    TodayDigest todayDigest() const;

    // --- Review: inbox, drafts, actions, waiting counts and tabs (AppModelReview.cpp) ---
public:
    QCoro::Task<Draft> loadDraft(QUuid id);
    QCoro::Task<ActionProposal> loadAction(QUuid id);
    // Accepts with the reviewer's edits and note; gives the resulting entry.
    QCoro::Task<Entity> acceptDraft(QUuid id, DraftEdits edits, QString note);
    QCoro::Task<> dismissDraft(QUuid id, QString note);
    QCoro::Task<> dismissAction(QUuid id);

    // What the entry editor opens for a Review draft.
    struct DraftToEdit {
        EntityType type;
        EntityDraft draft;
    };
    // Fails with WenloError::notFound when the draft's type is unknown.
    QCoro::Task<DraftToEdit> loadReviewDraftForEditing(Draft draft);

    // The versions waiting for approval, summed over the coverage.
    qint64 pendingVersionCount() const;
    // Match groups waiting plus graph proposals.
    qint64 matchesWaiting() const;
    // 200 or more graph proposals are loaded.
    bool hasManyGraphProposals() const;
    // Everything waiting for the user: the Dock badge.
    qint64 waitingCount() const;
    // The tabs Review shows, in order; a tab that is open stays.
    QList<ReviewTab> reviewTabs() const;
    // The given tab, or the first with something in it.
    void openReview(std::optional<ReviewTab> tab = std::nullopt);
    // What waits, as the Today view says it; empty when nothing does.
    QString waitingSentence() const;

private:
    // The pending versions for admins and owners, 0 for everyone else.
    qint64 pendingVersionsForRole() const;

    // --- Routine runs on the application side (AppModelRoutines.cpp) ---
public:
    // Queues a run of the routine now.
    QCoro::Task<RoutineRun> runRoutine(QUuid routineID);
    // The next queued run for this machine, or none when nothing waits. A
    // claimed run is handed back even after a reset, so it gets reported.
    QCoro::Task<std::optional<ClaimedRoutineRun>> claimRoutineRun();
    // Allows or stops runs on the server; the answer replaces serverRuns.
    QCoro::Task<> setServerRuns(bool allow);

    // --- Coverage, source changes and the setup checklist (AppModelCoverage.cpp) ---
public:
    // The knowledge-health report per entry type.
    QList<TypeHealth> healthReport() const;
    // One onboarding item per entry type, from the types and their coverage.
    QList<ChecklistItem> checklist() const;
    // The entries whose source documents changed, of one type or all.
    QCoro::Task<QList<SourceChange>> loadSourceChanges(std::optional<QString> typeKey);
    // At most 1000 entries of one type. A key the server no longer accepts
    // signs the user out.
    QCoro::Task<QList<Entity>> allEntriesOfType(QString typeKey);

    // --- Links, reveal and the conversation inspector (AppModelLinks.cpp) ---
public:
    // What the inspector beside a conversation shows.
    std::optional<ConversationInspectorItem> inspectorItem() const;
    void closeInspector();
    // On the conversation screen a link opens in the inspector; elsewhere
    // the entry or object is revealed in the library.
    void openEntryLink(QUuid id);
    void openObjectLink(QUuid id);
    // Never fail: a failure becomes one message in actionError.
    QCoro::Task<> revealEntity(QUuid id);
    QCoro::Task<> revealObject(QUuid id);
    QCoro::Task<BusinessObject> loadObject(QUuid id);
    // Shows the object in the list of its type.
    void openObject(QUuid id, QString typeKey);

private:
    bool showsConversation() const;

    // --- Questions, people and keys (AppModelPeople.cpp) ---
public:
    // The members; for admins and owners also the invites and the live,
    // non-session API keys (else both are emptied).
    QCoro::Task<> loadMembers();
    // The member who is the signed-in user, by e-mail in any case.
    std::optional<QUuid> currentMemberID() const;
    // Each change reloads the people.
    QCoro::Task<> invite(QString email, Role role);
    QCoro::Task<> revokeInvite(QUuid id);
    QCoro::Task<> removeMember(QUuid id);
    QCoro::Task<> revokeAPIKey(QUuid id);
    // Sends the update, then refreshes the questions and the coverage.
    QCoro::Task<> updateQuestion(QUuid id, QuestionUpdate update);
    QCoro::Task<ActivityPage> loadAuditLog(std::optional<qint64> before);
    // The AI tools the user connected to the server, into connectedTools.
    QCoro::Task<> loadAPIKeys();
    QCoro::Task<> disconnectAITool(QUuid keyID);

    // --- Claude Code MCP set-up command (AppModelMCP.cpp) ---
public:
    // The server's MCP address.
    QUrl mcpURL() const;
    // The Claude Code command that adds the server, signing in in the browser.
    QString mcpAddCommand() const;
    // Makes an API key named for this machine, withdraws the user's older
    // keys of that name, and gives the command carrying the new key. Fails
    // only before the key exists; a reset meanwhile does not stop it.
    QCoro::Task<QString> makeKeyCommand();

    // --- Sources: documents, connections and their set-up (AppModelSources.cpp) ---
public:
    // One connection's documents, of every status.
    QCoro::Task<QList<SourceDocument>> loadDocuments(QUuid connectionID);
    QList<SourceDocument> newDocumentsExceptMail() const;
    QList<SourceDocument> newMailDocuments() const;
    // The names of the connections that delivered new documents other than mail.
    QStringList newDocumentSourceNames() const;
    std::optional<Connector> connector(const QString &kind) const;
    // Replaces the stored connection with that id in place, or puts it first.
    void storeConnection(const Connection &connection);

    // A connection added, with its sign-in address when the tool signs in.
    struct AddedConnection {
        Connection connection;
        std::optional<QUrl> signInURL;
    };
    // Reuses a connection of the kind that never finished signing in.
    QCoro::Task<AddedConnection> addConnection(Connector connector, Sensitivity sensitivity);
    QCoro::Task<QUrl> restartConnectionSignIn(QUuid connectionID);
    // Re-reads the connections at once and then `interval` after each
    // answer until the connection is signed in (given back) or `limit` has
    // passed on the continuous clock, or `task` is cancelled (none). Never fails.
    QCoro::Task<std::optional<Connection>> awaitConnectionSignIn(QUuid connectionID,
                                                                 std::chrono::milliseconds interval,
                                                                 std::chrono::milliseconds limit,
                                                                 AppTask task = AppTask());
    // The token and client id are trimmed.
    QCoro::Task<> setConnectionToken(QString token, std::optional<QString> clientID, QUuid connectionID);
    QCoro::Task<QList<SourceFolder>> loadConnectionFolders(QUuid connectionID, std::optional<QString> parentID);
    QCoro::Task<Connection> updateConnection(QUuid connectionID, ConnectionUpdate update);
    QCoro::Task<> syncConnection(QUuid connectionID);
    // Removes the connection from the list once the server has.
    QCoro::Task<> deleteConnection(QUuid connectionID);

private:
    // Stores a freshly read list; a connection that synced since the last
    // read reloads the business types.
    void storeLoadedConnections(QList<Connection> connections);

    // --- Business: types, objects, links, graph proposals and matches (AppModelBusiness.cpp) ---
public:
    // The types that have objects.
    QList<BusinessType> usedBusinessTypes() const;
    std::optional<BusinessType> businessType(const QString &key) const;
    bool canLoadMoreObjects() const;
    // Appends the next page of the object list; a reload cancels it.
    void loadMoreObjects();
    // Lists the objects on the other side of one of `object`'s relations.
    void showRelatedObjects(BusinessRelationGroup group, BusinessObject object, QString typeKey);
    void clearRelatedFilter();
    // Splits records off into a new object and selects it.
    QCoro::Task<> splitObject(QUuid id, QList<QUuid> recordIDs);
    QCoro::Task<QList<BusinessObjectSummary>> loadEntryObjects(QUuid entityID);
    QCoro::Task<> linkObject(QUuid entityID, QUuid objectID);
    QCoro::Task<> unlinkObject(QUuid entityID, QUuid objectID);
    QCoro::Task<MetricResult> runMetric(QUuid entityID, MetricQuery query);
    // Runs a definition that is not stored yet.
    QCoro::Task<MetricResult> checkMetric(QString definition, MetricQuery query);

    // The rows of Review's matches tab: the sure-matches row when a group
    // is sure, the match groups, then the graph proposals.
    QList<QUuid> matchReviewOrder() const;
    // The row at `index` (or the last), the first without one, none when empty.
    std::optional<QUuid> nextMatchSelection(std::optional<qsizetype> index) const;
    QCoro::Task<> decideGraphProposal(QUuid id, bool accept, QString note);
    QCoro::Task<> decideMatchGroups(QList<MatchGroupDecision> decisions, std::optional<QString> note);

private:
    QCoro::Task<> loadNextObjectPage(ServicePointer service, QString typeKey, QString search,
                                     std::optional<BusinessRelatedFilter> related, QString cursor, AppTask task);
    void dropGraphProposal(QUuid id);
    // Removes every group with a member among the objects and lowers the counts.
    void dropDecidedMatchGroups(const QSet<QUuid> &objectIDs);
    // After a decision: applies `change`, keeps the reviewer's place, then
    // reloads the proposals, the types and the object list.
    QCoro::Task<> finishMatchDecision(std::function<void()> change);

    // --- Saved conversations and version decisions (AppModelConversations.cpp) ---
public:
    QCoro::Task<ConversationTranscript> loadConversation(QUuid id);
    // Creates it and refreshes the list of saved conversations; after a
    // reset it is still handed back (and nothing refreshed).
    QCoro::Task<SavedConversation> createConversation(QString title);
    // An absent title or session id is left as it is.
    QCoro::Task<> updateConversation(QUuid id, std::optional<QString> title, std::optional<QUuid> claudeSessionID);
    QCoro::Task<> appendMessages(QUuid id, QList<SavedMessage> messages);
    QCoro::Task<> deleteConversation(QUuid id);
    // Approves or rejects a pending version; gives the entry as reloaded.
    QCoro::Task<Entity> decideVersion(QUuid entityID, qint64 number, ReviewDecision decision, QString note);

    // --- End of the topic blocks ---

Q_SIGNALS:
    void phaseChanged();
    // The workspace signed in to is being left (a sign-out, a switch,
    // entering a newly created workspace), its state still whole: work
    // started for it ends or is kept now, before the model resets for the
    // next one (or none).
    void leavingWorkspace();
    void typesChanged();
    void selectionChanged();
    void searchChanged();
    void selectedEntityIDChanged();
    void editorRequestChanged();
    void latestChanged();
    void actionErrorChanged();
    void inboxChanged();
    void actionsChanged();
    void selectedActionIDChanged();
    void selectedDraftIDChanged();
    void citedEntityIDChanged();
    void draftsRevisionChanged();
    void apiKeyChanged();
    void entitiesChanged();
    void isLoadingEntitiesChanged();
    void listErrorChanged();
    void nextCursorChanged();
    void serverURLChanged();
    void serviceChanged();
    void pendingSignInChanged();
    void routineRunsChanged();
    void serverRunsChanged();
    void citedObjectIDChanged();
    void signInProvidersChanged();
    void signInStepChanged();
    void isSessionChanged();
    void serverAnsweredChanged();
    void isConnectingToServerChanged();
    void workspacesChanged();
    void isCreatingWorkspaceChanged();
    void coverageChanged();
    void staleAfterDaysChanged();
    void selectedHealthTypeKeyChanged();
    void openQuestionsChanged();
    void membersChanged();
    void selectedQuestionIDChanged();
    void questionFilterChanged();
    void invitesChanged();
    void apiKeysChanged();
    void connectedToolsChanged();
    void connectorsChanged();
    void connectionsChanged();
    void newDocumentsChanged();
    void businessTypesChanged();
    void objectsChanged();
    void isLoadingObjectsChanged();
    void objectsCursorChanged();
    void objectSearchChanged();
    void objectsRelatedChanged();
    void selectedObjectIDChanged();
    void businessRevisionChanged();
    void graphProposalsChanged();
    void matchGroupsChanged();
    void matchGroupsWaitingChanged();
    void sureMatchGroupsChanged();
    void selectedProposalIDChanged();
    void savedConversationsChanged();

private:
    // What a task knows of the state it started in: it may write into the
    // model only while the model exists and no reset came in between.
    class StateGuard
    {
    public:
        bool isCurrent() const { return m_model && m_model->m_generation == m_generation; }
        explicit operator bool() const { return isCurrent(); }

    private:
        friend class AppModel;
        StateGuard(AppModel *model, quint64 generation)
            : m_model(model)
            , m_generation(generation)
        {
        }
        QPointer<AppModel> m_model;
        quint64 m_generation;
    };

    // Taken at the start of every task, tested after every co_await.
    StateGuard stateGuard() { return StateGuard(this, m_generation); }
    // The service, or WenloError::unauthenticated.
    ServicePointer requireService() const;
    // Starts a loader with the current service; nothing without one.
    void startRefresh(QCoro::Task<> (AppModel::*loader)(ServicePointer));
    // Runs a task nobody awaits to its end; what it throws is logged and
    // dropped (never with a secret).
    static void runDetached(QCoro::Task<> task);
    // Awaits a step that follows a change the server took (a reload): a
    // state left meanwhile leaves the change made (TakenThenSuperseded).
    static QCoro::Task<> afterChange(QCoro::Task<> step);
    QCoro::Task<> performing(std::function<QCoro::Task<>()> operation);

    // Every assignment notifies: neither has a comparison.
    void setService(ServicePointer service);
    void setPendingSignIn(std::optional<PendingSignIn> pendingSignIn);

    // A connection that has been checked but not yet put in place.
    struct OpenedConnection {
        ServicePointer service;
        QUrl serverURL;
        Account account;
        QList<EntityType> types;
    };
    // Makes the service and loads the account and entry types; changes nothing.
    QCoro::Task<OpenedConnection> openConnection(QUrl serverURL, QString apiKey);
    // Puts an opened connection in place and starts the loads.
    void installConnection(OpenedConnection connection, QString apiKey);

    QCoro::Task<> refreshLoop(std::chrono::milliseconds interval, AppTask task);
    // Ends the session once `holds` are let go.
    QCoro::Task<> endSession(ServicePointer service, SessionHolds holds);
    QCoro::Task<> finishSession(SessionResult result, QUrl serverURL);
    QCoro::Task<> completeSignIn(QUrl serverURL, QString apiKey);
    // Sends an exchange of the pending grant; an unauthenticated answer
    // ends the sign-in as expired.
    QCoro::Task<SessionResult> exchangePendingGrant(
        std::function<QCoro::Task<SessionResult>(const PendingSignIn &)> exchange);
    // Clears the pending sign-in and gives the error to throw.
    WenloError signInExpired();
    QCoro::Task<> adoptSession(SessionResult result);
    void rememberWebsite(const std::optional<QUrl> &website);
    // The language, time zone, website and selection after a new workspace.
    QCoro::Task<> settleNewWorkspace(QString contentLanguage, std::optional<QUrl> website);

    // Injected, never changed.
    SecretStore &m_secrets;
    QSettings &m_defaults;
    ServiceFactory m_makeService;
    SessionAPI &m_sessions;
    SignInSheet &m_signInSheet;
    QString m_device;
    QUrl m_defaultServerURL;
    Options m_options;

    // Observed state, in its declared order.
    Phase m_phase = Phase::launching();
    QList<EntityType> m_types;
    std::optional<SidebarItem> m_selection = SidebarItem::today();
    QString m_search;
    std::optional<QUuid> m_selectedEntityID;
    std::optional<EditorRequest> m_editorRequest;
    QHash<QUuid, Entity> m_latest;
    std::optional<QString> m_actionError;
    QList<Draft> m_inbox;
    QList<ActionProposal> m_actions;
    std::optional<QUuid> m_selectedActionID;
    std::optional<QUuid> m_selectedDraftID;
    std::optional<QUuid> m_citedEntityID;
    qint64 m_draftsRevision = 0;
    std::optional<QString> m_apiKey;
    QList<Entity> m_entities;
    bool m_isLoadingEntities = false;
    std::optional<QString> m_listError;
    std::optional<QString> m_nextCursor;
    QUrl m_serverURL;
    ServicePointer m_service;
    std::optional<PendingSignIn> m_pendingSignIn;
    QList<RoutineRun> m_routineRuns;
    std::optional<ServerRuns> m_serverRuns;
    std::optional<QUuid> m_citedObjectID;
    QList<SignInProvider> m_signInProviders;
    std::optional<SignInStep> m_signInStep;
    bool m_isSession = false;
    bool m_serverAnswered = false;
    bool m_isConnectingToServer = false;
    QList<WorkspaceChoice> m_workspaces;
    bool m_isCreatingWorkspace = false;
    QList<TypeCoverage> m_coverage;
    qint64 m_staleAfterDays = defaultStaleAfterDays;
    std::optional<QString> m_selectedHealthTypeKey;
    QList<OpenQuestion> m_openQuestions;
    QList<Member> m_members;
    std::optional<QUuid> m_selectedQuestionID;
    std::optional<QString> m_questionFilter;
    QList<Invite> m_invites;
    QList<APIKey> m_apiKeys;
    QList<APIKey> m_connectedTools;
    QList<Connector> m_connectors;
    QList<Connection> m_connections;
    QList<SourceDocument> m_newDocuments;
    QList<BusinessType> m_businessTypes;
    QList<BusinessObjectSummary> m_objects;
    bool m_isLoadingObjects = false;
    std::optional<QString> m_objectsCursor;
    QString m_objectSearch;
    std::optional<BusinessRelatedFilter> m_objectsRelated;
    std::optional<QUuid> m_selectedObjectID;
    qint64 m_businessRevision = 0;
    QList<GraphProposal> m_graphProposals;
    QList<MatchGroup> m_matchGroups;
    qint64 m_matchGroupsWaiting = 0;
    qint64 m_sureMatchGroups = 0;
    std::optional<QUuid> m_selectedProposalID;
    QList<SavedConversation> m_savedConversations;

    // The running loads and the periodic refresh.
    std::optional<AppTask> m_listTask;
    std::optional<AppTask> m_objectsTask;
    std::optional<AppTask> m_businessRefreshTask;
    // A first page is on its way, also while it waits for typing to stop: no
    // next page may start then, or it would join the newer list.
    bool m_entityFirstPagePending = false;
    bool m_objectFirstPagePending = false;
    // Raised by every reset: tasks of an earlier state stop writing.
    quint64 m_generation = 0;
    // The holds on the session of the workspace signed in to; replaced as
    // it is left.
    SessionHolds m_sessionHolds;
    // Raised by every new web sign-in and everything that forgets one: the
    // steps of an older sign-in stop writing.
    quint64 m_signInAttempt = 0;
};

} // namespace wenlo
