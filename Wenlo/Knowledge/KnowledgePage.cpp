#include "KnowledgePage.h"

#include "Review/NewDocumentsBanner.h"
#include "Setup/SetupPath.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The new documents banner on a card of its own.
class BannerCard : public QWidget
{
public:
    BannerCard(const Environment &env, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("newDocumentsCard"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 14, 14, 14);
        layout->addWidget(new NewDocumentsBanner(env, this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), 12, palette());
    }
};

} // namespace

KnowledgePage::KnowledgePage(Environment environment, QWidget *parent) : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("page-knowledge"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(28, 24, 28, 24);
    stack->setSpacing(24);
    const std::optional<Account> account = m_env.app->account();
    if (account && m_env.app->isAdminOrOwner()) {
        // Made per workspace: another workspace gets its own stored state.
        m_setup = new SetupPath(m_env, account->workspace.id, content);
        stack->addWidget(m_setup);
    }
    // New documents wait for someone who may draft from them.
    auto *banner = new BannerCard(m_env, content);
    stack->addWidget(banner);
    AppModel *app = m_env.app;
    const auto follow = [banner, app] { banner->setVisible(app->canEdit() && !app->newDocuments().isEmpty()); };
    follow();
    connect(app, &AppModel::newDocumentsChanged, banner, follow);
    connect(app, &AppModel::phaseChanged, banner, follow);
    auto *title = new QLabel(AppText::tr("Knowledge"), content);
    title->setObjectName(QStringLiteral("knowledgeTitle"));
    title->setFont(displayFont(22));
    setForeground(title, Foreground::tertiary);
    stack->addWidget(title);
    stack->addStretch(1);
    scroll->setWidget(content);
    // The page lies on the detail card: the scroll area lets it show through
    // (taking a widget turns its background on).
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
}

void KnowledgePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_setup)
        SetupPath::refresh(*m_env.app);
}

} // namespace wenlo
