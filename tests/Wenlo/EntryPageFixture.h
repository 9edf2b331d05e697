#pragma once

// The entry page over the seeded workspace, behind a service that records
// and can hold or fail each call, for an account of the role a test asks.

#include "AppFixture.h"
#include "AppModelTesting.h"
#include "EntrySeed.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/AppText.h"
#include "Entries/DocumentField.h"
#include "Entries/EntityDetailView.h"

#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace wenlo::test {

// Who is signed in: the owner of a workspace that requires approval
// (the sample's own account), or another role.
enum class Who { owner, editor, editorWithoutApproval, viewer };

struct EntryPageFixture : AppFixture {
    explicit EntryPageFixture(Who who = Who::owner)
    {
        seed = seedEntries(*sample);
        Account &account = sample->sampleAccount;
        switch (who) {
        case Who::owner:
            break;
        case Who::editor:
            account.role = Role::editor;
            account.clearance = Sensitivity::internal;
            break;
        case Who::editorWithoutApproval:
            account.role = Role::editor;
            account.clearance = Sensitivity::internal;
            account.workspace.requireApproval = false;
            break;
        case Who::viewer:
            account.role = Role::viewer;
            account.clearance = Sensitivity::internal;
            break;
        }
        // The model again, over the recording service; the conversation
        // follows the model it talks to.
        conversation.reset();
        const std::shared_ptr<SampleCanonService> base = sample;
        const std::shared_ptr<ServiceScript> calls = script;
        app = std::make_unique<AppModel>(secrets, defaults,
            [base, calls](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<RecordingCanonService>(base->withKey(key), calls);
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
        awaited(app->launch());
    }

    // The model's copy of an entry, loaded afresh.
    Entity stored(const QUuid &id) { return awaited(app->loadEntity(id)); }

    std::shared_ptr<ServiceScript> script = std::make_shared<ServiceScript>();
    EntrySeed seed;
};

// A page shown at the detail column's size, its entry on screen.
struct ShownPage {
    ShownPage(Environment env, const QUuid &id, bool showsHistory = true)
        : page(std::move(env), id, showsHistory)
    {
        page.resize(760, 700);
        page.show();
        page.activateWindow();
        if (!QTest::qWaitForWindowExposed(&page))
            qWarning("the entry page never showed");
    }
    EntityDetailView page;
};

inline QWidget *shownBody(const EntityDetailView &page)
{
    return page.findChild<QStackedWidget *>(QStringLiteral("entryBody"))->currentWidget();
}

inline QString labelText(const QWidget &parent, const char *name)
{
    const auto *label = parent.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

inline DocumentField *documentField(const QWidget &parent, const QString &key)
{
    return parent.findChild<DocumentField *>(QStringLiteral("documentField-") + key);
}

// What an editor of the field would report for the user's change.
inline void write(const QWidget &page, const QString &key, std::optional<FieldValue> value)
{
    DocumentField *field = documentField(page, key);
    QVERIFY(field);
    Q_EMIT field->valueChanged(value);
}

inline QPushButton *pushButton(const QWidget &parent, const char *name)
{
    return parent.findChild<QPushButton *>(QString::fromLatin1(name));
}

inline QToolButton *toolButton(const QWidget &parent, const char *name)
{
    return parent.findChild<QToolButton *>(QString::fromLatin1(name));
}

// Presses Edit and waits for the working copy.
inline void beginWriting(EntityDetailView &page)
{
    QTRY_VERIFY(toolButton(page, "editEntry") && toolButton(page, "editEntry")->isVisible());
    QTest::mouseClick(toolButton(page, "editEntry"), Qt::LeftButton);
    QTRY_VERIFY(page.writing().has_value());
}

} // namespace wenlo::test
