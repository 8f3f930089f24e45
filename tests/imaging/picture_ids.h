// Ids of the test pictures in pictures.rc; read by windres and by the tests.
#pragma once

#define PICTURE_HALVES_W3 201
#define PICTURE_HALVES_W4 202
#define PICTURE_HALVES_W5 203
#define PICTURE_GREY 204
#define PICTURE_CMYK 205
#define PICTURE_NOISE 206
#define PICTURE_CORRUPT 207
#define PICTURE_TRUNCATED 208

// The About dialog's picture, which the program does not carry.
#define PICTURE_ABSENT 170
