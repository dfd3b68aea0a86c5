// The formats --record writes, picked by the file's extension: the options take these names,
// --help lists them, and the capture writes a .y4m itself and hands the others to ffmpeg with
// the arguments below. To add a format: a row here.
#pragma once

#include <string>

struct RecordFormat {
  const char* extension;  // ".mp4"
  const char* holds;      // what the file holds, for --help
  // ffmpeg's video encoder, or nullptr when the program writes the file itself (.y4m).
  const char* video;
  // ffmpeg's sound encoder and container flags, when the sound joins the video.
  const char* sound;
  // How the container starts (checked when ffprobe cannot read the file back): these bytes at
  // this offset.
  const char* magic;
  int magicAt;
};

// A container that says which track a player picks first gets both flagged as the default.
inline constexpr RecordFormat RECORD_FORMATS[] = {
    {".y4m", "uncompressed 4:4:4 BT.709 frames, for your own encoder", nullptr, nullptr, "YUV4MPEG2 ", 0},
    {".mp4", "H.264 with AAC sound", "-c:v libx264 -crf 18 -tune animation", "-c:a aac -b:a 192k -movflags +faststart",
     "ftyp", 4},
    {".mkv", "H.264 with AAC sound", "-c:v libx264 -crf 18 -tune animation -disposition:v:0 default",
     "-c:a aac -b:a 192k -disposition:v:0 default -disposition:a:0 default", "\x1A\x45\xDF\xA3", 0},
    {".webm", "VP9 with Opus sound",
     "-c:v libvpx-vp9 -crf 28 -b:v 0 -row-mt 1 -deadline good -cpu-used 4 -disposition:v:0 default",
     "-c:a libopus -b:a 160k -disposition:v:0 default -disposition:a:0 default", "\x1A\x45\xDF\xA3", 0},
};

// The format of a file named `path`: its extension, with a name before it ("v/.mp4" names no
// file). nullptr when it is none of them.
const RecordFormat* recordFormat(const std::string& path);
// The extensions for a message: ".y4m, .mp4, .mkv or .webm".
std::string recordFormatNames();
