@ The process's first instructions and a thread's, in ARM mode for ARMv4T (no blx: calls are
@ "mov lr, pc; bx reg").

  .syntax unified
  .arm
  .text

@ The kernel enters at _start with sp at argc, then argv[], a null, envp[], a null.
  .global _start
  .type _start, %function
_start:
  mov fp, #0
  ldr r0, [sp]                  @ argc
  add r1, sp, #4                @ argv
  add r2, r1, r0, lsl #2
  add r2, r2, #4                @ envp
  bic sp, sp, #7                @ the calling convention wants 8-byte alignment
  ldr r3, =afterglowStartProcess
  mov lr, pc
  bx r3                         @ does not return
1:
  b 1b
  .size _start, . - _start

@ long startThreadRaw(ConsoleThread* thread, void* stackTop, unsigned long cloneFlags)
@ Clones a thread onto stackTop. The child calls thread->entry(thread->argument), then sets
@ thread->finished and ends with the exit call, touching its stack no more after the store: from
@ then on the stack may be reused. The parent gets the child's id or -errno.
  .global startThreadRaw
  .type startThreadRaw, %function
startThreadRaw:
  stmfd sp!, {r4, lr}
  mov r4, r0                    @ the record, kept in r4 by both sides of the clone
  mov r0, r2
  swi 0x900078                  @ clone(flags, stackTop)
  cmp r0, #0
  ldmfdne sp!, {r4, lr}
  bxne lr
  ldr r0, [r4, #4]              @ thread->argument
  ldr r1, [r4, #0]              @ thread->entry
  mov lr, pc
  bx r1
  mov r0, #1
  str r0, [r4, #8]              @ thread->finished = 1
  mov r0, #0
  swi 0x900001                  @ exit: ends this thread only
  b .
  .size startThreadRaw, . - startThreadRaw

  .section .note.GNU-stack, "", %progbits   @ the stack needs no execute permission
