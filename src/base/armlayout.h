/* The layouts that the console's ARM routines (src/raster/ and src/fx2d/ *_arm.S) share with the
 * C++, as plain numbers that both the assembler and the compiler read. Every .S file includes it;
 * each number is checked by a static_assert beside the C++ it restates, so that a change of
 * layout fails to compile on every build, the PC's too. */
#ifndef AFTERGLOW_BASE_ARMLAYOUT_H
#define AFTERGLOW_BASE_ARMLAYOUT_H

/* A page (base/page.h): 320 x 240 pixels of 2 bytes, row after row. */
#define ASM_PAGE_WIDTH 320
#define ASM_PAGE_LAST_ROW 239
#define ASM_PAGE_STRIDE 640 /* bytes a row */

/* The per-frame copy (base/pageutil.h): rows 0..235 of a page. */
#define ASM_FRAME_COPY_BYTES 151040

/* FlatRows (raster/flatrows.h): six words, loaded at once. */
#define ASM_FLAT_ROWS_END 16    /* left, right, leftStep, rightStep, then end */
#define ASM_FLAT_ROWS_COLOUR 20 /* and colour */

/* TexturedRows (raster/texrows.h): left, right, u, v from 0, then: */
#define ASM_TEXTURED_ROWS_STEPS 16  /* leftStep, rightStep, rowDu, rowDv, end: five words */
#define ASM_TEXTURED_ROWS_ALONG 36  /* du8, dv, texture: three words */
#define ASM_TEXTURED_ROWS_SECOND 48 /* leftStep2, rightStep2, rowDu2, rowDv2, end2, restart, u2, v2, restartLeft */

/* JobVertex (raster/polyjob.h): x, y, z, u, v, five words. The reciprocal table (base/tables.h)
 * holds 65536 / d at entry this + d. */
#define ASM_JOB_VERTEX_BYTES 20
#define ASM_JOB_VERTEX_U 12
#define ASM_RECIPROCAL_CENTRE 2048

/* The ray grid (raster/tunnel.h): RayHit is u, v, s (three words); 41 x 25 rays around 40 x 24
 * blocks. */
#define ASM_RAY_STRIDE 12
#define ASM_RAY_COLUMNS 41
#define ASM_BLOCK_COLUMNS 40
#define ASM_BLOCK_ROWS 24

/* ProjectedVertex (raster/projected.h): sx, sy, z. AAEdges (raster/aaedges.h): edges, count, offset, last from 0, then:
 */
#define ASM_PROJECTED_VERTEX_BYTES 12
#define ASM_AA_EDGES_POINTS 16
#define ASM_AA_EDGES_PAGE 20
#define ASM_AA_EDGES_RAMP 24
#define ASM_AA_EDGES_RECT 28 /* xLo, xSpan, yLo, ySpan */

/* ProjectJob (engine3d/projection.h): vertices, normals, matrices, last, out, outcodes,
 * envTexels, clip from 0, then k, centreX, centreY, shift. A MeshVertex is x, y, z and its group
 * in the low half of the fourth word; a DrawState's clip volume is six words from its clipXMin. */
#define ASM_PROJECT_K 32
#define ASM_MESH_VERTEX_BYTES 16
#define ASM_DRAW_STATE_CLIP 100
/* FaceJob (engine3d/facelist.h): faces, projected, outcodes, vertices, matrices, modes, ramps, out,
 * last, nine words. A MeshFace is a, b, c, material (halfwords), six texture bytes, then nx, ny, nz
 * (halfwords); a MeshVertex's group is the halfword at 12; a Mat4's third row starts at byte 32. */
#define ASM_MESH_FACE_BYTES 20
#define ASM_MESH_FACE_NORMAL 14
#define ASM_MESH_VERTEX_GROUP 12
/* The table of inverses (base/fixedpoint.h) holds the divisors below this. */
#define ASM_SMALL_DIVISORS 16384

/* BrightenTables (fx2d/brighten.h): blues from 0, then redGreen. */
#define ASM_BRIGHTEN_RED_GREEN 4096

#endif
