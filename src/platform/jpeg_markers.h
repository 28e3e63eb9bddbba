/*
 * Gives the second byte of JPEG markers as plain constants, without needing libjpeg's headers.
 */
#pragma once

namespace varnock {

// Marker codes, ITU-T T.81, table B.1; each follows MARKER_PREFIX.
inline constexpr unsigned char MARKER_PREFIX = 0xFF;
// Inside entropy-coded data, FF 00 stands for a data byte of FF and is no marker.
inline constexpr unsigned char STUFFED_ZERO = 0x00;
inline constexpr unsigned char FIRST_FRAME_CODE = 0xC0;
// The range C0 to CF also holds C4, C8 and CC, which are not frame headers, so a range test alone
// is not enough.
inline constexpr unsigned char LAST_FRAME_CODE = 0xCF;
inline constexpr unsigned char BASELINE_FRAME = 0xC0;
inline constexpr unsigned char PROGRESSIVE_FRAME = 0xC2;
inline constexpr unsigned char HUFFMAN_TABLE = 0xC4;
inline constexpr unsigned char JPEG_EXTENSION = 0xC8; // JPG, reserved: not a frame header
inline constexpr unsigned char ARITHMETIC_FRAME = 0xC9;
inline constexpr unsigned char ARITHMETIC_CONDITIONING = 0xCC;
// Restart markers count up from D0 and start again after D7.
inline constexpr unsigned char FIRST_RESTART = 0xD0;
inline constexpr unsigned char LAST_RESTART = 0xD7;
inline constexpr unsigned char START_OF_IMAGE = 0xD8;
inline constexpr unsigned char END_OF_IMAGE = 0xD9;
inline constexpr unsigned char START_OF_SCAN = 0xDA;
inline constexpr unsigned char QUANTISATION_TABLE = 0xDB;
inline constexpr unsigned char NUMBER_OF_LINES = 0xDC;
inline constexpr unsigned char RESTART_INTERVAL = 0xDD;
inline constexpr unsigned char APP0 = 0xE0;
inline constexpr unsigned char APP1 = 0xE1;
inline constexpr unsigned char APP14 = 0xEE; // Adobe's colour transform

} // namespace varnock
