/*
 * Classifies an ARM instruction word by its bit patterns and records what it costs, which
 * registers it reads and which loaded register comes late. The narrow patterns are tested first,
 * because the switch on bits 27-25 would take them for data processing. The stall between
 * instructions depends on neighbours, so it is worked out separately from an array of these
 * records. No state is kept between calls.
 */
#include "armtiming.h"

/* Turns the four-bit register field at bit "at" into a one-bit mask, so a field of 3 gives 8 and
   register sets combine with OR. */
#define REG(insn, at) (1u << (((insn) >> (at)) & 15))
#define MULTIPLY_ROUNDS 2

static int popcount16(uint32_t v) { return __builtin_popcount(v & 0xFFFF); }

static struct ArmTiming plain(uint8_t cycles, uint16_t reads) {
  struct ArmTiming t = {cycles, 0, 0, 0, 0, reads, 0};
  return t;
}

/* LDR/STR/LDRB/STRB (word or byte) and LDRH/STRH/LDRSB/LDRSH (halfword or signed). */
static struct ArmTiming transfer(uint32_t insn, int registerOffset, int narrow) {
  const int load = (insn >> 20) & 1;
  uint16_t reads = (uint16_t)REG(insn, 16);
  if (registerOffset) reads |= (uint16_t)REG(insn, 0);
  struct ArmTiming t = plain(1, reads);
  t.memory = t.accesses = 1;
  if (load) {
    t.late = (uint16_t)REG(insn, 12);
    t.lateKind = narrow ? 2 : 1;
    t.writesPc = ((insn >> 12) & 15) == 15 ? ARM_LOAD_REFILL : 0;
  } else {
    /* A store reads the register it writes out, so an earlier load of that register can stall it. */
    t.reads |= (uint16_t)REG(insn, 12);
  }
  return t;
}

struct ArmTiming armTiming(uint32_t insn) {
  const uint32_t cond = insn >> 28;
  if (cond == 15) return plain(1, 0);      /* unconditional space: nothing ARMv4T runs */
  if ((insn & 0x0FFFFFF0) == 0x012FFF10) { /* BX */
    struct ArmTiming t = plain(1, (uint16_t)REG(insn, 0));
    t.writesPc = ARM_BRANCH_REFILL;
    return t;
  }
  if ((insn & 0x0FC000F0) == 0x00000090) { /* MUL, MLA */
    uint16_t reads = (uint16_t)(REG(insn, 0) | REG(insn, 8));
    if (insn & (1u << 21)) reads |= (uint16_t)REG(insn, 12);
    return plain(1 + MULTIPLY_ROUNDS, reads);
  }
  if ((insn & 0x0F8000F0) == 0x00800090) { /* UMULL, UMLAL, SMULL, SMLAL */
    /* The accumulating forms also read both halves of the old 64-bit sum. */
    uint16_t reads = (uint16_t)(REG(insn, 0) | REG(insn, 8));
    if (insn & (1u << 21)) reads |= (uint16_t)(REG(insn, 12) | REG(insn, 16));
    return plain(2 + MULTIPLY_ROUNDS, reads);
  }
  if ((insn & 0x0FB00FF0) == 0x01000090) { /* SWP, SWPB */
    struct ArmTiming t = plain(2, (uint16_t)(REG(insn, 16) | REG(insn, 0)));
    t.memory = 1;
    t.accesses = 2;
    t.late = (uint16_t)REG(insn, 12);
    t.lateKind = (insn >> 22) & 1 ? 2 : 1;
    return t;
  }
  /* Multiplies and swaps also have bits 7 and 4 set; nonzero bits 6-5 tell these transfers apart.
     Bit 22 set means an immediate offset, hence the negation. */
  if ((insn & 0x0E000090) == 0x00000090 && (insn & 0x60)) /* LDRH, STRH, LDRSB, LDRSH */
    return transfer(insn, !((insn >> 22) & 1), 1);
  if ((insn & 0x0FBF0FFF) == 0x010F0000) return plain(1, 0); /* MRS */
  if ((insn & 0x0DB0F000) == 0x0120F000)                     /* MSR */
    return plain(1, (insn >> 25) & 1 ? 0 : (uint16_t)REG(insn, 0));
  switch ((insn >> 25) & 7) {
    case 0:
    case 1: { /* data processing */
      const uint32_t op = (insn >> 21) & 15;
      const int immediate = (insn >> 25) & 1;
      uint16_t reads = 0;
      uint8_t cycles = 1;
      if (op != 13 && op != 15) reads |= (uint16_t)REG(insn, 16); /* all but MOV and MVN read Rn */
      if (!immediate) {
        reads |= (uint16_t)REG(insn, 0);
        if ((insn >> 4) & 1) { /* shift by a register */
          reads |= (uint16_t)REG(insn, 8);
          ++cycles;
        }
      }
      struct ArmTiming t = plain(cycles, reads);
      /* Opcodes 8 to 11 (TST, TEQ, CMP, CMN) set only flags, so a destination field of 15 there is
         no write to the PC. */
      t.writesPc = (op < 8 || op > 11) && ((insn >> 12) & 15) == 15 ? ARM_BRANCH_REFILL : 0;
      return t;
    }
    case 2: return transfer(insn, 0, (insn >> 22) & 1);
    case 3:
      if ((insn >> 4) & 1) return plain(1, 0); /* undefined on ARMv4T */
      return transfer(insn, 1, (insn >> 22) & 1);
    case 4: { /* LDM, STM */
      const uint32_t list = insn & 0xFFFF;
      const int n = popcount16(list);
      /* For pop {r4, pc} the list is 0x8010: n is 2, so 2 cycles, r15 late and a refill of 4. */
      struct ArmTiming t = plain((uint8_t)(n > 1 ? n : 2), (uint16_t)REG(insn, 16));
      t.memory = 1;
      t.accesses = (uint8_t)n;
      if ((insn >> 20) & 1) {
        /* The highest listed register is loaded last. The test keeps zero from __builtin_clz,
           whose result is then undefined. */
        if (list) t.late = (uint16_t)(1u << (31 - __builtin_clz(list)));
        t.lateKind = 1;
        t.writesPc = (list >> 15) & 1 ? ARM_LOAD_REFILL : 0;
      } else {
        t.reads |= (uint16_t)list;
      }
      return t;
    }
    case 5: { /* B, BL */
      struct ArmTiming t = plain(1, 0);
      t.writesPc = ARM_BRANCH_REFILL;
      return t;
    }
    case 6: /* LDC, STC */ return plain(1, (uint16_t)REG(insn, 16));
    default:
      if ((insn >> 24) & 1) return plain(3, 0);   /* SWI */
      if ((insn >> 4) & 1 && !((insn >> 20) & 1)) /* MCR */
        return plain(1, (uint16_t)REG(insn, 12));
      return plain(1, 0); /* CDP, MRC */
  }
}

/* After LDRB r0, a reader of r0 stalls 2 cycles if next, 1 if one instruction later. The first
   match returns, so the two never add up; neighbours at or past count are ignored. */
unsigned armInterlock(const struct ArmTiming* t, int i, int count) {
  if (!t[i].lateKind || !t[i].late) return 0;
  if (i + 1 < count && (t[i + 1].reads & t[i].late)) return t[i].lateKind;
  if (t[i].lateKind == 2 && i + 2 < count && (t[i + 2].reads & t[i].late)) return 1;
  return 0;
}
