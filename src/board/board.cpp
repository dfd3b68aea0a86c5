/*
 * Keeps a non-owning pointer, null until setBoard runs; board() dereferences it.
 */
#include "board/board.h"

namespace {
Board* currentBoard = nullptr;
}

Board& board() { return *currentBoard; }
void setBoard(Board* b) { currentBoard = b; }
