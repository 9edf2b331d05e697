#pragma once

// A card on the Today page for routines that nothing carries out for this
// user: neither this computer (background routines with an allowed Claude
// Code) nor the server (a workspace AI key the user allows). It offers both
// ways; when one is open, or there is no routine, the section is hidden.

#include "Common/Environment.h"

#include <QWidget>

class QCheckBox;
class QLabel;

namespace wenlo {

class LetWenloWork : public QWidget
{
    Q_OBJECT
public:
    explicit LetWenloWork(Environment environment, QWidget *parent = nullptr);

    // The workspace's routines that can run: active, with a published version.
    int routines() const { return m_routines; }
    bool showsCard() const;
    // The workspace and the number of drafts waiting in Review: a change
    // counts the routines again.
    QString loadKey() const;

    static QString title(int routines);

    // The switch as the user flips it: off at once, on only through the
    // Claude Code consent gate.
    void runHere(bool on);
    // The settings window on its AI tab.
    void useAPIKey();

Q_SIGNALS:
    // A count ended and its result is shown.
    void loadEnded();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void reloadIfNeeded();
    void load();
    void refresh();

    Environment m_env;
    int m_routines = 0;
    QString m_loadKey;
    // Only the newest load writes its result.
    quint64 m_generation = 0;
    QLabel *m_title;
    QCheckBox *m_switch;
};

} // namespace wenlo
