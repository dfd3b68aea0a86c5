/* The ARM9TDMI core's timing of one ARM-state instruction, from its encoding alone (no register
 * values are seen, so a multiply's operand is taken as needing two multiplier rounds).
 *   data processing 1, +1 with a register-specified shift; loads and stores 1; LDM/STM one a
 *   register, and 2 for a single register; MUL/MLA 1 + m and the long multiplies 2 + m with
 *   m = 2; SWP 2; SWI 3.
 *   A taken branch, BX or data processing into the PC: +2 (so 3 in all); a load into the PC (LDR,
 *   or LDM with the PC in its list): +4, since the new PC comes from memory (so LDR pc is 5 and
 *   pop {pc} 5). Charged once the next block shows that the PC was written.
 *   A load's result is late: a word (or LDM's last register) costs +1 when the next instruction
 *   reads it; a byte or halfword +2 then, or +1 when only the instruction after next reads it. */
#pragma once

#include <stdint.h>

struct ArmTiming {
  uint8_t cycles;   /* issue cycles, the condition passing and a branch not taken */
  uint8_t writesPc; /* may write the PC: the refill's cycles when it does (0: never) */
  uint8_t lateKind; /* 0: no late result; 1: word load; 2: byte or halfword load */
  uint8_t memory;   /* 1: reaches memory (load, store, LDM/STM, SWP) */
  uint8_t accesses; /* the words it reaches in memory (its issue cycles beyond them come first) */
  uint16_t reads;   /* registers read, one bit each */
  uint16_t late;    /* the register whose loaded value arrives late */
};

struct ArmTiming armTiming(uint32_t insn);

/* The interlock cycles between a run of instructions: for each i, the stall caused by the load at
 * i on i + 1 and i + 2. */
unsigned armInterlock(const struct ArmTiming* t, int i, int count);

#define ARM_BRANCH_REFILL 2 /* a branch, BX or data processing into the PC */
#define ARM_LOAD_REFILL 4   /* a load into the PC */
