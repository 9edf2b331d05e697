/*
 * Process entry point: passes the arguments to runWenlo and exits with its result.
 */
#include "Shell/WenloApp.h"

int main(int argc, char **argv)
{
    return wenlo::runWenlo(argc, argv);
}
