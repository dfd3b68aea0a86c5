// The decoder library's working memory. On the co-processor it is a fixed arena in the window
// (src/firmware/arena.cpp), emptied whenever the decoder handle is closed, so that a stream
// reopened at its end or on a restart starts again from a blank arena. The PC boards' library
// allocates from the C heap and frees what it took on close, so there this does nothing.
#pragma once

void resetDecoderMemory();
