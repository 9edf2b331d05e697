#pragma once

// The cards a transcript shows for what the assistant proposed or raised: a
// draft waiting in Review, an open question, and the entries a reply cites.

#include "ConversationContext.h"
#include "WenloKit/Domain/OpenQuestion.h"
#include "WenloKit/Drafts/Citations.h"
#include "WenloKit/Drafts/Draft.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace wenlo {

// A button drawn as a rounded card around the widgets laid out in it.
class CardButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CardButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    // The fill, the border colour and width of the card as it stands now.
    virtual void paintCardShape(QPainter &painter, const QRectF &rect);
};

// A draft's status in Review as a small tinted capsule.
class StatusBadge : public QLabel
{
    Q_OBJECT
public:
    explicit StatusBadge(QWidget *parent = nullptr);
    void setStatus(DraftStatus status);
    QColor tint() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    DraftStatus m_status = DraftStatus::pending;
};

class DraftCard : public CardButton
{
    Q_OBJECT
public:
    DraftCard(ConversationContext context, QUuid id, QWidget *parent = nullptr);
    ~DraftCard() override;

    QUuid draftID() const { return m_id; }
    std::optional<Draft> draft() const;
    QString kindLabel() const;
    bool isSelected() const;
    bool isSuperseded() const;
    QString iconSymbol() const;
    StatusBadge *badge() const { return m_badge; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *noteLabel() const { return m_note; }
    QLabel *kindText() const { return m_kind; }
    // Selects the newest draft of the chain, or hands it to the surrounding review.
    void open();

protected:
    void paintCardShape(QPainter &painter, const QRectF &rect) override;

private:
    void refresh();
    void refreshIfPending();

    ConversationContext m_context;
    QUuid m_id;
    QLabel *m_icon;
    QLabel *m_kind;
    StatusBadge *m_badge;
    QLabel *m_title;
    QLabel *m_note;
    QString m_symbol;
    // The draft as the card last showed it.
    std::optional<Draft> m_shown;
    QList<TaskHandle> m_refreshes;
};

class QuestionCard : public CardButton
{
    Q_OBJECT
public:
    QuestionCard(ConversationContext context, QString text, QWidget *parent = nullptr);

    // The first loaded open question with exactly this text.
    std::optional<OpenQuestion> openQuestion() const;
    bool isOpen() const { return openQuestion().has_value(); }
    bool isSelected() const;
    QLabel *stateLabel() const { return m_state; }

protected:
    void paintCardShape(QPainter &painter, const QRectF &rect) override;

private:
    void refresh();
    void select();

    ConversationContext m_context;
    QString m_text;
    QLabel *m_icon;
    QLabel *m_state;
};

// "References": one chip per entry a reply cites, titled as the entry now is.
class SourceChips : public QWidget
{
    Q_OBJECT
public:
    SourceChips(ConversationContext context, QList<Citation> citations, QWidget *parent = nullptr);
    ~SourceChips() override;

    QList<QPushButton *> chips() const { return m_chips; }
    QString chipTitle(const Citation &citation) const;
    // The background fetch of entries not loaded yet, one after another.
    const std::optional<TaskHandle> &loading() const { return m_loading; }

private:
    void refresh();
    void loadMissingEntries();

    ConversationContext m_context;
    QList<Citation> m_citations;
    QList<QPushButton *> m_chips;
    std::optional<TaskHandle> m_loading;
};

} // namespace wenlo
