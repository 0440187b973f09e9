// A detector's use: the artifact search object under the squad's first warrior.
#pragma once

namespace platform {
class GameObject;
}

namespace karvell {

class MainScript;
class Squade_Scripts;

// Clones the main controller's search template under the squad's first living warrior, aims it
// at `anomaly` (or lets it find the one it stands at), hands it the detector's reach and the
// squad, records it in the squad's FingArt and stops the squad. The caller has checked that no
// search runs yet.
void start_artifact_search(MainScript& msc, Squade_Scripts& squad, int art_max_price, platform::GameObject* anomaly);

}  // namespace karvell
