/*
 * Shares one current board across the program; sleeping blocks the calling thread.
 */
#include "platform/board.h"

#include <chrono>
#include <thread>

namespace {
Board* currentBoard = nullptr;
}

// Needs setBoard() first: the pointer starts null.
Board& board() { return *currentBoard; }
void setBoard(Board* b) { currentBoard = b; }

void Board::sleepMilliseconds(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
