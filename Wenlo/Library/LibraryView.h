#pragma once

// The main window's content once signed in: the sidebar, and beside it one
// full page or a list and a detail column, all on the detail card. It also
// shows the alert for a failed action.

#include "Common/Environment.h"
#include "Entries/EditorSheet.h"
#include "WenloKit/Domain/OpenQuestion.h"
#include "WenloKit/Guidance/SidebarItem.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QSplitter;
class QStackedWidget;

namespace wenlo {

class SidebarView;

// A page on the rounded card over the window's backdrop.
class DetailCard : public QWidget
{
    Q_OBJECT
public:
    explicit DetailCard(QWidget *page, QWidget *parent = nullptr);
    QWidget *page() const { return m_page; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_page;
};

class LibraryView : public QWidget
{
    Q_OBJECT
public:
    enum class Layout { twoColumns, threeColumns };

    explicit LibraryView(Environment environment, QWidget *parent = nullptr);

    Layout layoutShown() const { return m_layout; }
    // The page, or the detail column's view, now shown; its objectName says
    // which ("page-today", "detail-entry", ...).
    QWidget *page() const;
    QWidget *contentColumn() const { return m_content; }
    SidebarView *sidebar() const { return m_sidebar; }
    QMessageBox *actionAlert() const { return m_alert; }
    // The sheet of the entry editor while an editor request stands.
    EditorSheet *editorSheet() const { return m_editor; }

    // The entry type that has nothing yet, for the invitation.
    std::optional<EntityType> topicToStart() const;
    // The selected question while the questions list holds it.
    std::optional<OpenQuestion> selectedQuestion() const;

private:
    void scheduleRefresh();
    void refresh();
    void fitSidebar();
    void updateQuestion();
    void showActionError();
    void showEditor();
    // What a column would show, named by its key; built only when the key
    // is not the one shown.
    struct Keyed {
        QString key;
        std::function<QWidget *()> build;
    };
    // The full page of the selection, if it has one.
    std::optional<Keyed> pageFor() const;
    Keyed contentFor() const;
    Keyed detailFor() const;

    Environment m_env;
    QSplitter *m_split;
    // Set once the user drags the sidebar's edge: its width is theirs then.
    bool m_sidebarPlaced = false;
    SidebarView *m_sidebar;
    QStackedWidget *m_main;
    Layout m_layout = Layout::threeColumns;
    QString m_pageKey;
    QString m_contentKey;
    QWidget *m_content = nullptr;
    DetailCard *m_card = nullptr;
    QSplitter *m_columns = nullptr;
    bool m_refreshPending = false;
    QPointer<QMessageBox> m_alert;
    QPointer<EditorSheet> m_editor;
};

} // namespace wenlo
