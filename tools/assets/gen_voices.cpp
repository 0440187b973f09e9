// Spoken cues, in Russian and English: espeak-ng says the lines, each voice set with its own voice,
// pitch and speed, then a radio or loudspeaker treatment makes them sound like the zone.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

#include "content.h"
#include "registry.h"

// Queues the voice clips as tasks instead of making them on the spot. The entry point at the end
// walks the voice sets, picks a voice profile and a line table for each, and hands name, profile
// and text to add_clip. When such a task later runs, it has speak start a child process and decode
// its piped output, then treat shapes the sound and the sink receives it. Nothing mutable is
// shared between clip tasks: each holds copies of its inputs and seeds its own random generator.
extern char** environ;

namespace assetgen {

namespace {

using Lines = std::vector<std::string>;
// Both languages are indexed with the same clip number, so keep translations at the same position
// and neither list empty.
struct CueLines {
  Lines en, ru;
};

// The cues a voice set carries; the game plays Move, Spawn, Death and CapturePoint.
const char* const kCues[] = {"attack", "move", "spawn", "kill", "death", "capture"};
// The chant pools hold exactly this many lines, so a larger value would repeat a line within one
// chant cue.
constexpr int kClipsPerCue = 3;

// Every name in kCues needs an entry here and in chant_lines, because the lookup uses at(), which
// throws on a missing key. The table is built on first call and lives until exit, so callers may
// keep references into it.
const std::map<std::string, CueLines>& common_lines() {
  static const std::map<std::string, CueLines> m = {
      {"move",
       {{"Moving out.", "On my way.", "Copy, moving.", "Heading there now.", "Understood, going.", "Roger, on the move."},
        {"Выдвигаемся.", "Иду.", "Понял, двигаемся.", "Уже идём.", "Принял, выходим.", "Есть, идём."}}},
      {"spawn",
       {{"Squad ready.", "We're here, boss.", "Ready for orders.", "Squad assembled.", "Reporting for duty.", "All here and ready."},
        {"Отряд готов.", "Мы на месте, командир.", "Ждём приказа.", "Отряд собран.", "Прибыли.", "Все на месте."}}},
      {"death",
       {{"Man down!", "We lost one!", "He's gone!", "Damn, lost a man!", "Medic! Too late.", "One of ours is down!"},
        {"Потеряли бойца!", "Одного нет!", "Убит!", "Чёрт, минус один!", "Медика! Поздно.", "Наш упал!"}}},
      {"capture",
       {{"Point is ours.", "Area secured.", "This place is ours now.", "We hold it.", "Position taken.", "Territory secured."},
        {"Точка наша.", "Район чист.", "Теперь это наше.", "Удерживаем.", "Позиция взята.", "Территория под контролем."}}},
      {"attack",
       {{"Contact! Open fire!", "Enemy spotted!", "Fire at will!", "Hostiles ahead!", "Engaging!", "Take them down!"},
        {"Контакт! Огонь!", "Вижу противника!", "Огонь по готовности!", "Враг впереди!", "Вступаем в бой!", "Валим их!"}}},
      {"kill",
       {{"Got him.", "Target down.", "One less.", "He's done.", "Hostile neutralised.", "That's one."},
        {"Готов.", "Цель уничтожена.", "Минус один.", "Отбегался.", "Противник нейтрализован.", "Есть один."}}},
  };
  return m;
}

// The fanatics of the chorus speak their own words.
const std::map<std::string, CueLines>& chant_lines() {
  static const std::map<std::string, CueLines> m = {
      {"move", {{"The centre calls.", "We walk to the light.", "The chorus moves."}, {"Центр зовёт.", "Идём к свету.", "Хор идёт."}}},
      {"spawn", {{"We are many.", "The chorus gathers.", "Voices, awaken."}, {"Нас много.", "Хор собрался.", "Голоса, проснитесь."}}},
      {"death", {{"He joins the song.", "One voice falls silent.", "Returned to the centre."}, {"Он ушёл в песнь.", "Один голос умолк.", "Вернулся к центру."}}},
      {"capture",
       {{"This ground sings for us.", "The centre claims it.", "Another place for the chorus."},
        {"Эта земля поёт для нас.", "Центр забирает своё.", "Ещё одно место для хора."}}},
      {"attack", {{"Silence the unbelievers!", "For the centre!", "Let them hear the song!"}, {"Заставьте их замолчать!", "За центр!", "Пусть услышат песнь!"}}},
      {"kill", {{"Silenced.", "He hears it now.", "Quiet forever."}, {"Умолк.", "Теперь он слышит.", "Тишина навсегда."}}},
  };
  return m;
}

const CueLines kSample = {{"Zelkers ready. Awaiting your orders."}, {"Зелкеры готовы. Ждём приказа."}};

// The outer index is the phase: approaching, begun, over. Inside, each language needs three lines,
// since line n is spoken by announcer n without a bounds check.
const CueLines kBlow[3] = {
    {{"Attention! A blowout is coming. Find shelter within the hour.", "Warning to all zelkers: a blowout is approaching. Get under cover.",
      "Blowout incoming. Everyone to the shelters, now."},
     {"Внимание! Приближается выброс. Ищите укрытие в течение часа.", "Всем зелкерам: надвигается выброс. Уходите в укрытия.",
      "Идёт выброс. Всем в укрытия, немедленно."}},
    {{"The blowout has begun! Stay in cover!", "Blowout! Do not leave your shelter!", "It's starting! Heads down, everyone!"},
     {"Выброс начался! Оставайтесь в укрытии!", "Выброс! Не покидайте убежище!", "Начинается! Всем пригнуться!"}},
    {{"The blowout is over. You may leave the shelters.", "All clear. The blowout has passed.", "It's over. Check your people and move on."},
     {"Выброс закончился. Можно покидать укрытия.", "Отбой. Выброс прошёл.", "Всё кончилось. Проверьте своих и выдвигайтесь."}},
};
const CueLines kSurvivalStart = {{"Mutants are coming! Hold the line!"}, {"Мутанты идут! Держать оборону!"}};

// Pitch and speed go to espeak-ng as its -p and -s values, the first on its 0 to 99 scale, the
// second in words per minute. Drive matters only to the Radio and Loudspeaker treatments, which
// pass it to saturate.
struct VoiceParams {
  std::string en_voice, ru_voice;
  int pitch, speed;
  enum Fx { Radio, Clean, Chant, Loudspeaker } fx;
  float drive;
};

// Chooses a profile by looking for a keyword anywhere in the set name. The first match wins, so a
// name holding both "rough" and "chant" gets the rough radio voice.
VoiceParams voice_params(const std::string& set, size_t index) {
  if (set.find("rough") != std::string::npos) return {"en-us+m3", "ru+m3", 22, 150, VoiceParams::Radio, 2.6f};
  if (set.find("calm") != std::string::npos) return {"en-gb+m1", "ru+m1", 40, 138, VoiceParams::Radio, 1.4f};
  if (set.find("military") != std::string::npos) return {"en-us+m7", "ru+m7", 34, 172, VoiceParams::Radio, 2.0f};
  if (set.find("chant") != std::string::npos) return {"en-gb+m4", "ru+m4", 18, 112, VoiceParams::Chant, 1.2f};
  if (set.find("young") != std::string::npos) return {"en-us+m2", "ru+m2", 68, 168, VoiceParams::Radio, 1.5f};
  static const char* variants[] = {"m1", "m2", "m3", "m4", "m5", "m6", "m7"};
  std::string v = variants[index % 7];
  // Unmatched sets are spread out by their position: pitch stays in 30 to 69 and speed in 140 to
  // 169. Index 5 gives m6, pitch 30 + 45 % 40 = 35 and speed 140 + 35 % 30 = 145. Reordering the
  // sets therefore changes how these voices sound.
  return {"en-us+" + v, "ru+" + v, 30 + static_cast<int>(index * 9 % 40), 140 + static_cast<int>(index * 7 % 30), VoiceParams::Radio, 1.8f};
}

// Runs espeak-ng with the words as one argument (never through a shell) and reads its WAV output.
Wave speak(const std::string& espeak, const std::string& voice, int pitch, int speed, const std::string& text) {
  if (espeak.empty()) throw std::runtime_error("espeak-ng not found (install it: scripts/deps.sh)");
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // In the child the pipe's write end becomes stdout, then both original descriptors are closed.
  // The dup2 has to come first, while fds[1] is still open.
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addclose(&fa, fds[1]);
  std::string p = std::to_string(pitch), s = std::to_string(speed);
  std::vector<std::string> args{espeak, "-v", voice, "-p", p, "-s", s, "-a", "160", "--stdout", text};
  std::vector<char*> argv;
  // argv points into the strings in args, so args must stay alive and unchanged until the spawn
  // call returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, espeak.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent has to drop its own write end, or the read loop below would never see end of file
  // and would hang.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    // posix_spawn returns its error code rather than setting errno, hence strerror(rc).
    throw std::runtime_error("cannot start " + espeak + ": " + std::strerror(rc));
  }
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  // Drain the pipe before waiting for the child: a clip larger than the pipe buffer would
  // otherwise block the child on write while the parent sits in waitpid. An interrupted read is
  // retried; end of file or another error ends the loop.
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) bytes.insert(bytes.end(), buf, buf + n);
    else if (n == 0 || errno != EINTR) break;
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Wave w;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !decode_wav(bytes, w) || w.s.empty())
    throw std::runtime_error("espeak-ng failed for voice " + voice);
  return w;
}

// Mixes a 0.09 s burst of band-limited noise into w, starting at second "at" with gain g.
void squelch(Wave& w, Rng& rng, float at, float g) {
  Wave n = white_noise(w.rate, 0.09f, rng);
  bandpass(n, 2500, 0.7f);
  env_ad(n, 0.004f, 30);
  w.mix(n, at, g);
}

// Takes the raw speech by value and returns the finished clip. The espeak path, voice, pitch,
// speed and text are passed along because Chant has to speak the line a second time.
Wave treat(Wave v, VoiceParams::Fx fx, float drive, Rng& rng, const std::string& espeak, const std::string& voice, int pitch,
           int speed, const std::string& text) {
  trim_silence(v, 0.004f, 0.03f);
  // A little air before and after so the treatment has room to ring.
  Wave w(v.rate, 0.12f);
  // The voice begins where the 0.12 s of silence ends, and 0.25 s is appended after it. One second
  // of trimmed speech thus becomes 0.12 + 1.0 + 0.25 = 1.37 s.
  w.mix(v, 0.12f, 1.0f);
  w.s.resize(w.s.size() + static_cast<size_t>(0.25f * w.rate), 0.0f);
  switch (fx) {
    case VoiceParams::Radio: {
      highpass(w, 320);
      lowpass(w, 3200);
      Biquad::peak(static_cast<float>(w.rate), 1800, 1.2f, 5).run(w);
      saturate(w, drive);
      // Hiss goes in after the saturation, so a higher drive does not make it louder.
      Wave hiss = white_noise(w.rate, w.seconds(), rng);
      highpass(hiss, 2000);
      w.mix(hiss, 0, 0.012f);
      squelch(w, rng, 0.0f, 0.25f);
      // Both bursts fit in the padding. In a 1.37 s clip the first ends at 0.09 s, before the
      // voice starts at 0.12 s, and the second runs from 1.25 to 1.34 s, after the voice has
      // stopped at 1.12 s.
      squelch(w, rng, w.seconds() - 0.12f, 0.35f);
      break;
    }
    case VoiceParams::Chant: {
      // A second, lower voice a hair behind makes a choir of two; the hall does the rest.
      Wave low = speak(espeak, voice, std::max(0, pitch - 14), speed - 6, text);
      trim_silence(low, 0.004f, 0.03f);
      // The main voice starts at 0.12 s, so this one trails it by 20 ms.
      w.mix(low, 0.14f, 0.7f);
      highpass(w, 120);
      reverb(w, 0.55f, 2.2f, 0.4f, 1.4f);
      break;
    }
    case VoiceParams::Loudspeaker: {
      highpass(w, 450);
      lowpass(w, 4200);
      saturate(w, drive);
      // Slap-back from the buildings around the loudspeaker.
      Wave echo = w;
      // Both repeats come from the copy taken before mixing, so the one at 0.55 s does not contain
      // an echo of the one at 0.28 s.
      w.mix(echo, 0.28f, 0.35f);
      w.mix(echo, 0.55f, 0.15f);
      reverb(w, 0.4f, 2.4f, 0.5f, 1.2f);
      break;
    }
    case VoiceParams::Clean: break;
  }
  // The fades remove clicks at the cut edges. Normalising comes last because every earlier step
  // can change the peak, so all treatments end at the same 0.85.
  fade(w, 0.005f, 0.05f);
  normalize_peak(w, 0.85f);
  return w;
}

// Only queues the work; a missing or failing espeak-ng shows up as an exception when the task
// runs. The lambda captures by value because the caller's variables are gone by then.
void add_clip(TaskList& tasks, const std::string& name, VoiceParams vp, bool russian, std::string text) {
  tasks.push_back({name, 0.3f, [name, vp, russian, text](const Context& c, Sink& sink) {
                     const std::string& voice = russian ? vp.ru_voice : vp.en_voice;
                     // Mixing the clip name into the seed gives each clip its own noise, which
                     // depends on neither the order in which tasks run nor which other clips
                     // exist.
                     Rng rng(c.seed ^ fnv1a(name));
                     Wave w = speak(c.espeak, voice, vp.pitch, vp.speed, text);
                     sink.sound(name, treat(std::move(w), vp.fx, vp.drive, rng, c.espeak, voice, vp.pitch, vp.speed, text));
                   }});
}

}  // namespace

// Each set adds 6 cues x 2 languages x 3 clips plus 2 samples, 38 tasks; the announcer adds 20 and
// the lists one. With only the default set that makes 59.
void add_voice_tasks(const Context& ctx, TaskList& tasks) {
  std::vector<std::string> sets;
  for (const auto& v : ctx.content.groups.value("voice_sets", Json::array())) sets.push_back(v.get<std::string>());
  // Covers both a missing "voice_sets" key and an empty array.
  if (sets.empty()) sets.push_back("voices/default");
  // Maps a list name to its clip names in clip order. Samples and the survival_start clips are
  // left out and can be reached only by their own names.
  std::map<std::string, std::vector<std::string>> lists;
  for (size_t si = 0; si < sets.size(); ++si) {
    const std::string& set = sets[si];
    VoiceParams vp = voice_params(set, si);
    bool chant = vp.fx == VoiceParams::Chant;
    const auto& table = chant ? chant_lines() : common_lines();
    for (const char* cue : kCues) {
      const CueLines& cl = table.at(cue);
      for (bool ru : {false, true}) {
        const Lines& pool = ru ? cl.ru : cl.en;
        std::string lang = ru ? "ru" : "en";
        std::string base = set + "/" + lang + "/" + cue;
        // The start moves by two lines per set and wraps. With six lines, set 0 takes 0, 1, 2, set
        // 1 takes 2, 3, 4 and set 2 takes 4, 5, 0; set 3 repeats set 0.
        for (int n = 0; n < kClipsPerCue; ++n) {
          // Each set speaks a different stretch of the shared pool.
          std::string text = pool[(si * 2 + static_cast<size_t>(n)) % pool.size()];
          std::string name = base + "_" + std::to_string(n);
          lists[base].push_back(name);
          add_clip(tasks, name, vp, ru, text);
        }
      }
    }
    for (bool ru : {false, true}) add_clip(tasks, set + "/" + (ru ? "ru" : "en") + "/sample", vp, ru, ru ? kSample.ru[0] : kSample.en[0]);
  }
  // The blowout announcer: clip 0 for the outer sectors, 2 for the middle, 1 for the deep zone,
  // so the three clips of a phase come from three different loudspeakers.
  const VoiceParams announcers[3] = {{"en-gb+m6", "ru+m6", 42, 140, VoiceParams::Loudspeaker, 1.6f},
                                     {"en-us+m3", "ru+m3", 24, 128, VoiceParams::Loudspeaker, 2.8f},
                                     {"en-us+m1", "ru+m1", 34, 150, VoiceParams::Loudspeaker, 2.0f}};
  for (int phase = 0; phase < 3; ++phase)
    for (bool ru : {false, true}) {
      std::string lang = ru ? "ru" : "en";
      // Phases count from 0 here but from 1 in names: phase 0 in English fills BlowMes_Phase_1/en
      // with voices/announcer/en/blow_1_0 to blow_1_2.
      std::string list = "BlowMes_Phase_" + std::to_string(phase + 1) + "/" + lang;
      for (int n = 0; n < 3; ++n) {
        std::string name = "voices/announcer/" + lang + "/blow_" + std::to_string(phase + 1) + "_" + std::to_string(n);
        lists[list].push_back(name);
        add_clip(tasks, name, announcers[n], ru, (ru ? kBlow[phase].ru : kBlow[phase].en)[static_cast<size_t>(n)]);
      }
    }
  for (bool ru : {false, true})
    add_clip(tasks, std::string("voices/announcer/") + (ru ? "ru" : "en") + "/survival_start", announcers[0], ru,
             ru ? kSurvivalStart.ru[0] : kSurvivalStart.en[0]);
  // Must be queued after the loops above, since the lambda copies the map at this point and names
  // added later would be missing from the lists.
  tasks.push_back({"lists/voices", 0.01f, [lists](const Context&, Sink& sink) {
                     for (const auto& [k, v] : lists) sink.list(k, v);
                   }});
}

}  // namespace assetgen
