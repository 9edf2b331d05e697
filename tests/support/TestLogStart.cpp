// Linked into every test program, so that each one records its log.

#include "TestLog.h"

#include <QCoreApplication>

static void startLog()
{
    wenlo::test::startTestLog();
}

Q_COREAPP_STARTUP_FUNCTION(startLog)
