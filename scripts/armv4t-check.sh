#!/usr/bin/env bash
# Fails if an ELF holds an instruction that the console's ARM920T (ARMv4T) lacks: anything of
# ARMv5 (blx, clz, bkpt, the v5 coprocessor forms), ARMv5TE (ldrd/strd, pld, the DSP multiplies
# and saturating adds), ARMv6 and ARMv7 (exclusives, barriers, media and bit-field instructions,
# movw/movt, divide), VFP/NEON, or Thumb-2. Also checks the ELF's own record of its architecture.
#   scripts/armv4t-check.sh ELF...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 ELF..." >&2; exit 2; }
cond='(eq|ne|cs|cc|hs|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?'
v5='blx|clz|bkpt|cdp2|ldc2l?|stc2l?|mcr2|mrc2|mcrr2?|mrrc2?'
v5te='ldrd|strd|pld|smul[bt][bt]|smulw[bt]|smla[bt][bt]|smlaw[bt]|smlal[bt][bt]|qd?add|qd?sub'
v6='ldrex[bhd]?|strex[bhd]?|clrex|rev|rev16|revsh|[su]xt(a)?(b|h|b16)|sel|ssat(16)?|usat(16)?|pkh(bt|tb)|[su]h?(add|sub)(8|16)|[su]q(add|sub)(8|16)|[su]h?(asx|sax)|[su]q(asx|sax)|usada?8|smm(ul|la|ls)r?|sml[as]l?dx?|smu[as]dx?|umaal|cps(ie|id)?|srs(ia|ib|da|db)?|rfe(ia|ib|da|db)?|setend|wfi|wfe|sev|yield'
v7='dmb|dsb|isb|movw|movt|bfi|bfc|[su]bfx|[su]div|mls|rbit|ldrht|ldrsht|ldrsbt|strht|cbn?z|it[te]*'
fp='v[a-z][a-z0-9.]*|f(ld|st|mul|add|sub|div|cpy|mrx|mxr|sts|mst|si|ui|to|cmp)[a-z0-9]*'
pattern="^(${v5}|${v5te}|${v6}|${v7}|${fp})${cond}(\\.[a-z0-9.]+)?\$"
status=0
for elf in "$@"; do
  arch=$(readelf -A "$elf" | sed -n 's/^ *Tag_CPU_arch: //p')
  if [ "$arch" != "v4T" ]; then
    echo "armv4t-check: $elf is built for '$arch', not v4T" >&2
    status=1
  fi
  found=$(arm-none-eabi-objdump -d --no-show-raw-insn "$elf" |
    awk -F'\t' -v pat="$pattern" '$1 ~ /^ *[0-9a-f]+:$/ { split($2, m, " "); if (m[1] ~ pat) print $1 " " $2 " " $3 }' |
    head -20)
  if [ -n "$found" ]; then
    echo "armv4t-check: $elf holds instructions the ARMv4T lacks:" >&2
    echo "$found" >&2
    status=1
  else
    echo "armv4t-check: $(basename "$elf"): no instruction beyond ARMv4T"
  fi
done
exit $status
