#pragma once

// What an empty conversation shows: the mark, the invitation, four starters
// chosen for the company's knowledge and "Other ideas" for another choice.

#include "WenloKit/Guidance/Starters.h"

#include <QWidget>

#include <cstdint>

class QPushButton;

namespace wenlo {

class AppModel;
class ConversationModel;
class FlowLayout;

class StarterGallery : public QWidget
{
    Q_OBJECT
public:
    StarterGallery(AppModel &app, ConversationModel &conversation, std::uint64_t seed, QWidget *parent = nullptr);

    static Starters::Context context(const AppModel &app);
    std::uint64_t seed() const { return m_seed; }
    const QList<Starters::Starter> &starters() const { return m_starters; }
    QList<QPushButton *> starterButtons() const;
    QPushButton *otherIdeasButton() const { return m_other; }
    // Another choice, from a fresh random seed.
    void drawAgain();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void updateEnabled();
    void fitStarters();

    AppModel &m_app;
    ConversationModel &m_conversation;
    std::uint64_t m_seed;
    QList<Starters::Starter> m_starters;
    QWidget *m_group;
    FlowLayout *m_flow;
    QPushButton *m_other;
};

} // namespace wenlo
