/*
 * Defines the state shared across windows and threads; the release function empties the three
 * objects that own memory.
 */
#include "app/declaraties.h"

#include "model/ublreader.h"

std::shared_ptr<UBLreader> LeesUBL;
int32_t iMemRow = 0;
int32_t iMemColumn = 0;
double dFmin = 0.0;
bool bUpdate = false;
std::atomic<bool> bUpdateklaar{false};
QString sUpdate;
QString sVersie;

void releaseGlobals()
{
    LeesUBL.reset();
    sUpdate.clear();
    sVersie.clear();
}
