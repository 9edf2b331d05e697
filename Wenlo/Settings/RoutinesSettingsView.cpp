#include "Settings/RoutinesSettingsView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Routines/RoutineRunner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The rows of a grouped form on one card.
class FormCard : public QWidget
{
public:
    explicit FormCard(QWidget *parent)
        : QWidget(parent)
        , m_rows(new QVBoxLayout(this))
    {
        m_rows->setContentsMargins(12, 4, 12, 4);
        m_rows->setSpacing(0);
    }

    void addRow(QWidget *row)
    {
        if (m_rows->count() > 0)
            m_rows->addWidget(makeDivider(this));
        m_rows->addWidget(row);
    }
    // A row whose divider comes and goes with it.
    void addOptionalRow(QWidget *row)
    {
        QFrame *divider = makeDivider(this);
        m_rows->addWidget(divider);
        m_rows->addWidget(row);
        row->installEventFilter(this);
        m_optional.append({row, divider});
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), 8, palette());
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            for (const auto &[row, divider] : std::as_const(m_optional))
                if (row == watched)
                    divider->setVisible(event->type() == QEvent::ShowToParent);
        return false;
    }

private:
    QVBoxLayout *m_rows;
    QList<std::pair<QWidget *, QFrame *>> m_optional;
};

QWidget *rowWidget(QWidget *parent, QHBoxLayout **layout)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(10);
    *layout = line;
    return row;
}

// A labelled switch: the title leading, the box trailing, one tooltip.
QCheckBox *toggleRow(FormCard *card, const QString &name, const QString &title, const QString &help)
{
    QHBoxLayout *line = nullptr;
    QWidget *row = rowWidget(card, &line);
    row->setObjectName(name + QStringLiteral("Row"));
    row->setToolTip(help);
    auto *label = new QLabel(title, row);
    label->setFont(brandFont(TextStyle::body));
    auto *box = new QCheckBox(row);
    box->setObjectName(name);
    box->setAccessibleName(title);
    box->setToolTip(help);
    label->setBuddy(box);
    line->addWidget(label, 1);
    line->addWidget(box, 0, Qt::AlignVCenter);
    card->addRow(row);
    return box;
}

} // namespace

RoutinesSettingsView::RoutinesSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-routines"));
    m_opensAtLogin = m_env.opensAtLogin && m_env.opensAtLogin();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);

    auto *header = new QLabel(AppText::tr("On this computer"), this);
    header->setObjectName(QStringLiteral("routinesHeader"));
    header->setFont(brandFont(TextStyle::headline));
    header->setContentsMargins(4, 0, 0, 2);
    column->addWidget(header);

    auto *card = new FormCard(this);
    card->setObjectName(QStringLiteral("routinesForm"));
    m_background = toggleRow(card, QStringLiteral("runInBackground"), AppText::tr("Run routines in the background"),
        AppText::tr("While Wenlo is open, your Claude Code carries out your routines. What they prepare waits in Review."));
    m_login = toggleRow(card, QStringLiteral("openAtLogin"), AppText::tr("Open Wenlo when you log in"),
        AppText::tr("So routines keep running after your computer restarts"));

    QHBoxLayout *statusLine = nullptr;
    m_statusRow = rowWidget(card, &statusLine);
    m_statusRow->setObjectName(QStringLiteral("routineStatusRow"));
    m_statusTitle = new QLabel(m_statusRow);
    m_statusTitle->setObjectName(QStringLiteral("routineStatusTitle"));
    m_statusTitle->setFont(brandFont(TextStyle::body));
    m_statusValue = new QLabel(m_statusRow);
    m_statusValue->setObjectName(QStringLiteral("routineStatusValue"));
    m_statusValue->setFont(brandFont(TextStyle::body));
    m_statusValue->setTextFormat(Qt::PlainText);
    m_statusValue->setWordWrap(true);
    m_statusValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLine->addWidget(m_statusTitle, 0, Qt::AlignTop);
    statusLine->addWidget(m_statusValue, 1);
    card->addOptionalRow(m_statusRow);
    column->addWidget(card);

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("routinesFooter"));
    m_footer->setFont(brandFont(TextStyle::caption));
    m_footer->setWordWrap(true);
    m_footer->setContentsMargins(4, 2, 4, 0);
    setForeground(m_footer, Foreground::secondary);
    column->addWidget(m_footer);
    column->addStretch(1);

    m_login->setChecked(m_opensAtLogin);
    // User signals only: the runner's own changes reach the box through refresh().
    connect(m_background, &QCheckBox::clicked, this, [this](bool on) {
        if (m_env.runner)
            m_env.runner->setEnabled(on);
        refresh();
    });
    connect(m_login, &QCheckBox::clicked, this, [this](bool on) { setOpensAtLogin(on); });
    if (m_env.runner) {
        connect(m_env.runner, &RoutineRunner::isEnabledChanged, this, &RoutinesSettingsView::refresh);
        connect(m_env.runner, &RoutineRunner::currentChanged, this, &RoutinesSettingsView::refresh);
        connect(m_env.runner, &RoutineRunner::lastErrorChanged, this, &RoutinesSettingsView::refresh);
    }
    if (m_env.claude)
        connect(m_env.claude, &ClaudeCodeMonitor::isAllowedChanged, this, &RoutinesSettingsView::refresh);
    refresh();
}

RoutinesSettingsView::~RoutinesSettingsView() = default;

void RoutinesSettingsView::setOpensAtLogin(bool on)
{
    // The box shows what the system reports back: a refused or pending
    // registration springs back to off, a failed removal stays on.
    m_opensAtLogin = m_env.setOpensAtLogin && m_env.setOpensAtLogin(on);
    m_login->setChecked(m_opensAtLogin);
}

void RoutinesSettingsView::refresh()
{
    const bool allowed = m_env.claude && m_env.claude->isAllowed();
    const RoutineRunner *runner = m_env.runner;
    {
        const QSignalBlocker quiet(m_background);
        m_background->setChecked(runner && runner->isEnabled());
    }
    m_background->setEnabled(allowed && runner);

    const bool running = runner && runner->current();
    const bool failed = !running && runner && runner->lastError();
    m_statusRow->setVisible(running || failed);
    if (running) {
        m_statusTitle->setText(AppText::tr("Running"));
        m_statusValue->setText(runner->current()->title);
    } else if (failed) {
        m_statusTitle->setText(AppText::tr("Last routine"));
        m_statusValue->setText(*runner->lastError());
    }
    const Foreground tone = failed ? Foreground::secondary : Foreground::primary;
    setForeground(m_statusTitle, tone);
    setForeground(m_statusValue, running ? Foreground::secondary : tone);

    m_footer->setText(allowed
            ? AppText::tr("Routines here run while Wenlo is open on this computer. To run them whenever they're due, add an "
                          "API key under AI.")
            : AppText::tr("Routines on this computer use your Claude Code. Allow it under AI first, or add an API key there "
                          "to run them whenever they're due."));
}

} // namespace wenlo
