#include "raster/drawjob.h"

PolyJob polyJob;

// Placeholders until the fillers land.
void drawJob() {}
void drawJobScissored() {}
void clipAndDrawJob() {}
