/* The code the loader and every call into a shared library run (.init, .fini,
   .plt) goes before .text, next to the functions of the link order, instead of
   after the code that never runs: the page it is on would map up to 64 KiB of
   that code with it. */
SECTIONS {
    .init : { KEEP(*(SORT_NONE(.init))) }
    .fini : { KEEP(*(SORT_NONE(.fini))) }
    .plt : { *(.plt) }
} INSERT BEFORE .text;
