#pragma once

// The content of the game's shared screens: the avatars, the loading pictures, the loading tips and the UI sounds.
// orvane_artgen draws the pictures and orvane_uicontent writes the texts and sounds from this plan, so they can be
// made again byte for byte.
#include <array>
#include <string>
#include <vector>

namespace ORVANE::Tools {

// The five display languages in the order of the keyword files.
inline const std::array<const char*, 5>& LanguageAbbrs() {
    static const std::array<const char*, 5> abbrs = {"zh_cn", "zh_tw", "en", "jp", "kr"};
    return abbrs;
}

struct AvatarPlan {
    const char* key;     // "N..." and "Q..." are free, the others are unlocked one by one
    const char* nameKey; // the name is the language key "avatar.name." + nameKey
    std::array<const char*, 5> names;
    unsigned seed;
    unsigned accent;
    int sides; // the prism of the picture: 3 a triangle, 4 a diamond, 6 a hexagon
};

inline const std::vector<AvatarPlan>& PackAvatars() {
    static const std::vector<AvatarPlan> avatars = {
        {"N001", "prism", {"棱镜", "稜鏡", "Prism", "プリズム", "프리즘"}, 7101u, 0x4FE3FF, 3},
        {"N002", "dawn", {"晨光", "晨光", "Dawn", "夜明け", "새벽"}, 7102u, 0xFFB84F, 4},
        {"Q001", "quartz", {"石英", "石英", "Quartz", "クォーツ", "쿼츠"}, 7103u, 0x8C7BFF, 6},
        {"A001", "aurora", {"极光", "極光", "Aurora", "オーロラ", "오로라"}, 7104u, 0x5CF2A6, 4},
        {"A002", "nova", {"新星", "新星", "Nova", "ノヴァ", "노바"}, 7105u, 0xFF4FD8, 3},
        {"G001", "halo", {"光环", "光環", "Halo", "ヘイロー", "헤일로"}, 7106u, 0xFFD36B, 6},
    };
    return avatars;
}

struct LoadingPicturePlan {
    unsigned seed;
    std::array<unsigned, 3> colours; // two field colours and the accent
    int prisms;
};

// The loading pictures, 1920x1080; the first one shows at the first loading of every run.
inline const std::vector<LoadingPicturePlan>& LoadingPictures() {
    static const std::vector<LoadingPicturePlan> pictures = {
        {8101u, {0x0B0E17, 0x1A2234, 0x4FE3FF}, 5},
        {8102u, {0x0B0E17, 0x121826, 0x8C7BFF}, 7},
        {8103u, {0x0B0E17, 0x1A2234, 0xFF4FD8}, 6},
        {8104u, {0x0B0E17, 0x121826, 0x5CF2A6}, 8},
    };
    return pictures;
}

// One tip: a title and a body per language ("\n" in a body is written as the two characters backslash and n).
struct TipPlan {
    std::array<const char*, 5> title;
    std::array<const char*, 5> body;
};

inline const std::vector<TipPlan>& LoadingTips() {
    static const std::vector<TipPlan> tips = {
        {{"判定线", "判定線", "Judge Lines", "判定ライン", "판정선"},
         {"音符抵达轨道末端的判定区时再点击，越准分数越高。", "音符抵達軌道末端的判定區時再點擊，越準分數越高。",
          "Tap a note as it reaches the judge area at the end of its track. The closer, the higher the score.",
          "ノーツがトラック先端の判定エリアに届いた瞬間にタップしよう。正確なほど高得点。",
          "노트가 트랙 끝의 판정 구역에 닿는 순간 터치하세요. 정확할수록 점수가 높아집니다."}},
        {{"滑键", "滑鍵", "Drags", "ドラッグ", "드래그"},
         {"滑键无需点击：手指停在轨道上，让它经过即可。", "滑鍵無需點擊：手指停在軌道上，讓它經過即可。",
          "Drags need no tap: keep a finger on the track and let them pass under it.",
          "ドラッグはタップ不要。指をトラックに置いたまま通過させよう。",
          "드래그 노트는 터치할 필요가 없습니다. 손가락을 트랙에 둔 채 지나가게 하세요."}},
        {{"划键", "劃鍵", "Flicks", "フリック", "플릭"},
         {"划键要在判定时快速划动手指，方向不限。", "劃鍵要在判定時快速劃動手指，方向不限。",
          "Flick your finger quickly as a flick reaches the judge area, in any direction.",
          "フリックは判定の瞬間に素早く指を払おう。方向は自由。",
          "플릭 노트는 판정 순간 손가락을 빠르게 튕기세요. 방향은 자유입니다."}},
        {{"长按", "長按", "Holds", "ホールド", "홀드"},
         {"长按从头部开始，按住直到尾部结束。\\n中途松开会断连击。",
          "長按從頭部開始，按住直到尾部結束。\\n中途鬆開會斷連擊。",
          "Press a hold at its head and keep pressing to its end.\\nLetting go early breaks the combo.",
          "ホールドは先頭で押し、終わりまで押し続けよう。\\n途中で離すとコンボが切れる。",
          "홀드는 머리에서 누르고 끝까지 유지하세요.\\n중간에 떼면 콤보가 끊깁니다."}},
        {{"延迟校准", "延遲校準", "Offset", "オフセット", "오프셋"},
         {"觉得音符总是偏早或偏晚？在游戏设置里调整谱面延迟。", "覺得音符總是偏早或偏晚？在遊戲設定裡調整譜面延遲。",
          "Notes always feel early or late? Adjust the chart offset in the gameplay settings.",
          "ノーツが早い・遅いと感じたら、ゲーム設定で譜面オフセットを調整しよう。",
          "노트가 늘 빠르거나 느리게 느껴지면 게임 설정에서 채보 오프셋을 조절하세요."}},
        {{"无线耳机", "無線耳機", "Wireless Audio", "ワイヤレス音声", "무선 오디오"},
         {"有线与无线耳机各有一份延迟设置，切换设备时无需重新校准。",
          "有線與無線耳機各有一份延遲設定，切換裝置時無需重新校準。",
          "Wired and wireless audio each keep their own offset, so switching needs no new calibration.",
          "有線とワイヤレスはそれぞれ別のオフセットを持つので、切り替えても再調整は不要。",
          "유선과 무선 오디오는 각각 오프셋을 따로 저장하므로 전환해도 다시 보정할 필요가 없습니다."}},
        {{"全连", "全連", "Full Combo", "フルコンボ", "풀 콤보"},
         {"一个失误也没有即为全连；全部 Precise 则是全完美。", "一個失誤也沒有即為全連；全部 Precise 則是全完美。",
          "Miss nothing for a Full Combo; judge every note Precise for an All Precise.",
          "ミスなしでフルコンボ、すべて Precise ならオールプレサイス。",
          "미스 없이 끝내면 풀 콤보, 모두 Precise면 올 프리사이스입니다."}},
        {{"镜像等级", "鏡像等級", "Mirror Rank", "ミラーランク", "미러 랭크"},
         {"镜像等级来自你最好的成绩。\\n重玩难曲，提升它。", "鏡像等級來自你最好的成績。\\n重玩難曲，提升它。",
          "Your mirror rank comes from your best results.\\nReplay hard songs to raise it.",
          "ミラーランクはベスト記録から決まる。\\n難しい曲に再挑戦して上げよう。",
          "미러 랭크는 최고 기록에서 정해집니다.\\n어려운 곡에 다시 도전해 올려 보세요."}},
    };
    return tips;
}

// A UI sound: a soft chime rising (a cover closing in) or falling (opening out), short and quiet.
struct UiSoundPlan {
    const char* key; // the resource "Sounds/" + key
    float seconds;
    float startHz;
    float endHz;
    float gain;
    unsigned seed;
};

inline const std::vector<UiSoundPlan>& UiSounds() {
    static const std::vector<UiSoundPlan> sounds = {
        {"Loading_In", 0.40f, 392.0f, 784.0f, 0.22f, 9101u},
        {"Loading_Out", 0.40f, 784.0f, 523.25f, 0.20f, 9102u},
        {"Entering_Gameplay_Close", 0.75f, 261.63f, 1046.5f, 0.24f, 9103u},
        {"Entering_Gameplay_Open", 0.75f, 1046.5f, 392.0f, 0.22f, 9104u},
        {"Gameplay_Pause", 0.35f, 659.25f, 329.63f, 0.22f, 9105u},
        {"Gameplay_Countdown", 0.20f, 880.0f, 880.0f, 0.20f, 9106u},
    };
    return sounds;
}

// A caption of the tutorial level, shown from one bar position to another (bars of four beats from the song's
// start; a quarter bar before each part of the chart begins). No text holds ":" or ";", which separate the fields.
struct TutorialCaptionPlan {
    double fromBar;
    double toBar;
    std::array<const char*, 5> text;
};

inline const std::vector<TutorialCaptionPlan>& TutorialCaptions() {
    static const std::vector<TutorialCaptionPlan> captions = {
        {0.25,
         1.75,
         {"欢迎！音符会沿着轨道落向判定线。", "歡迎！音符會沿著軌道落向判定線。",
          "Welcome! Notes travel along the tracks to the judge line.",
          "ようこそ！ノーツはトラックに沿って判定ラインへ流れてきます。",
          "환영합니다! 노트가 트랙을 따라 판정선으로 내려옵니다."}},
        {1.75,
         5.75,
         {"在音符到达判定线时点击它。", "在音符抵達判定線時點擊它。", "Tap each note just as it reaches the line.",
          "ノーツが判定ラインに重なった瞬間にタップしよう。", "노트가 판정선에 닿는 순간 탭하세요."}},
        {5.75,
         9.75,
         {"滑键只需手指停留在轨道上，跟着滑动吧！", "滑鍵只需手指停留在軌道上，跟著滑動吧！",
          "Drag notes only need your finger on the track. Slide along!",
          "ドラッグノーツは指をトラックに置いておくだけ。なぞっていこう！",
          "드래그 노트는 손가락을 트랙 위에 두기만 하면 됩니다. 따라 움직이세요!"}},
        {9.75,
         13.75,
         {"划键到达判定线时，用手指快速划过。", "劃鍵抵達判定線時，用手指快速劃過。",
          "Swipe across a flick note as it reaches the line.", "フリックノーツは判定ラインで指をはじくように動かそう。",
          "플릭 노트가 판정선에 닿으면 손가락을 튕기듯 밀어 주세요."}},
        {13.75,
         17.75,
         {"按住长按音符，直到它结束再松手。", "按住長按音符，直到它結束再放開。",
          "Press a hold note and keep holding until it ends.", "ホールドノーツは終わりまで押し続けよう。",
          "홀드 노트는 끝날 때까지 계속 누르고 있으세요."}},
        {17.75,
         21.75,
         {"双划键成对出现，请同时划过两个。", "雙劃鍵成對出現，請同時劃過兩個。",
          "Double flicks come in pairs. Swipe both at the same time.", "ダブルフリックは二つ同時に。両方はじこう。",
          "더블 플릭은 두 개가 함께 옵니다. 동시에 밀어 주세요."}},
        {21.75,
         23.75,
         {"现在全部一起来，加油！", "現在全部一起來，加油！", "Now all of them together. Good luck!",
          "最後は全部まとめて。がんばって！", "이제 모두 함께 나옵니다. 행운을 빌어요!"}},
        {28.0,
         29.5,
         {"教程完成，打得漂亮！", "教學完成，打得漂亮！", "Tutorial complete. Well played!",
          "チュートリアル完了。お見事！", "튜토리얼 완료. 잘하셨어요!"}},
    };
    return captions;
}

} // namespace ORVANE::Tools
