// The tutorial windows' tables: the texts of the five languages in glyph
// codes, the places of the pictures and the frames.
#include "battle/tutorial_window.h"

namespace {

// Which lesson and which of its texts each text number is (0: unused).
struct TextRole {
    // Lessons count from 1, so a lesson of 0 marks a text that belongs to none; texts_fit then
    // asks for two lines in each language.
    s8 lesson, part;
};
// Indexed by text number, the same row order as kTexts, and not by lesson: lesson 5 sits at 20 and
// 21, lesson 7 at 19. A row added to or moved in one table needs the same change in the other, or
// texts_fit checks the text against the wrong lesson.
constexpr TextRole kRoles[kTutoTexts] = {
    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {2, 1},  {3, 1},   {4, 1},   {6, 1},   {8, 1},   {9, 1},
    {9, 2},  {10, 1}, {11, 1}, {12, 1}, {13, 1}, {12, 2}, {13, 2},  {13, 3},  {7, 1},   {5, 1},   {5, 2},
};
// The lesson texts by text number and language (English, French, German,
// Italian, Spanish): capitals, digits and `. , ! ? - :` only, a new line at
// each \n, fewer than 64 codes; two lines, three where the box has three
// (see three_lines).
// Numbers 0 to 4 are not used by the script: two empty lines.
constexpr const char* kTexts[kTutoTexts][kTutoLanguages] = {
    {"\n", "\n", "\n", "\n", "\n"},
    {"\n", "\n", "\n", "\n", "\n"},
    {"\n", "\n", "\n", "\n", "\n"},
    {"\n", "\n", "\n", "\n", "\n"},
    {"\n", "\n", "\n", "\n", "\n"},
    {"MOVE WITH THE DIRECTION BUTTONS.\nYOUR UNIT GOES THAT WAY.", "BOUGEZ AVEC LES DIRECTIONS.\nVOTRE UNITE VA DANS CE SENS.", "MIT DEN RICHTUNGSTASTEN BEWEGEN.\nSIE GEHEN, WOHIN SIE ZEIGEN.", "MUOVITI CON I TASTI DIREZIONALI.\nLA TUA UNITA VA DOVE INDICHI.", "MUEVETE CON LAS DIRECCIONES.\nTU UNIDAD VA HACIA DONDE APUNTES."},
    {"PRESS CROSS TO JUMP.\nJUMP OVER SHOTS AND HILLS.", "APPUYEZ SUR CROIX POUR SAUTER.\nSAUTEZ PAR-DESSUS LES TIRS.", "KREUZ DRUECKEN ZUM SPRINGEN.\nSPRINGEN SIE UEBER SCHUESSE.", "PREMI CROCE PER SALTARE.\nSALTA SOPRA I COLPI.", "PULSA EQUIS PARA SALTAR.\nSALTA SOBRE LOS DISPAROS."},
    {"BOOST TO DASH AT SPEED.\nDASH OUT OF THE ENEMY AIM.", "ACCELEREZ POUR FONCER.\nECHAPPEZ A LA VISEE ENNEMIE.", "MIT DEM SCHUB SCHNELL AUSWEICHEN.\nENTKOMMEN SIE DEM FEIND.", "USA IL TURBO PER SCATTARE.\nSFUGGI ALLA MIRA NEMICA.", "USA EL IMPULSO PARA CORRER.\nESQUIVA LA MIRA ENEMIGA."},
    {"PRESS SQUARE TO SHOOT.\nSHOTS FLY AT YOUR TARGET.", "APPUYEZ SUR CARRE POUR TIRER.\nLES TIRS VONT VERS LA CIBLE.", "QUADRAT DRUECKEN ZUM SCHIESSEN.\nDIE SCHUESSE FLIEGEN ZUM ZIEL.", "PREMI QUADRATO PER SPARARE.\nI COLPI VOLANO AL BERSAGLIO.", "PULSA CUADRADO PARA DISPARAR.\nLOS DISPAROS VAN AL OBJETIVO."},
    {"PRESS TRIANGLE TO STRIKE.\nCLOSE IN FOR A MELEE BLOW.", "TRIANGLE POUR FRAPPER.\nAPPROCHEZ POUR LE CORPS A CORPS.", "DREIECK DRUECKEN ZUM SCHLAGEN.\nGEHEN SIE NAH AN DEN FEIND.", "PREMI TRIANGOLO PER COLPIRE.\nAVVICINATI PER IL CORPO A CORPO.", "PULSA TRIANGULO PARA GOLPEAR.\nACERCATE AL ENEMIGO."},
    {"PRESS R1 TO FIRE\nTHE SUB WEAPON.", "APPUYEZ SUR R1 POUR TIRER\nAVEC VOTRE ARME SECONDAIRE.", "R1 DRUECKEN,\nUM DIE ZWEITWAFFE ABZUFEUERN.", "PREMI R1 PER SPARARE\nCON LA TUA ARMA SECONDARIA.", "PULSA R1\nPARA DISPARAR\nEL ARMA SECUNDARIA."},
    {"ITS SHOTS ARE FEW:\nSAVE THEM FOR A SURE HIT.", "SES TIRS SONT COMPTES:\nGARDEZ-LES POUR UN COUP SUR.", "SIE HAT WENIG SCHUSS:\nSPAREN SIE SIE FUER TREFFER.", "HA POCHI COLPI:\nUSALI PER UN COLPO SICURO.", "TIENE POCOS DISPAROS:\nGUARDALOS\nPARA UN GOLPE SEGURO."},
    {"HOLD CIRCLE TO TAKE\nTHE SHOOTING STANCE.", "MAINTENEZ ROND POUR PRENDRE\nLA POSITION DE TIR.", "KREIS HALTEN FUER\nDIE SCHIESSHALTUNG.", "TIENI PREMUTO CERCHIO\nPER LA POSIZIONE DI TIRO.", "MANTEN CIRCULO PARA TOMAR\nLA POSTURA DE TIRO."},
    {"YOUR PARTNER FIGHTS BESIDE YOU.\nPRESS L1 TO GIVE IT ORDERS.", "VOTRE ALLIE COMBAT A VOS COTES.\nL1 LUI DONNE VOS ORDRES.", "IHR PARTNER KAEMPFT MIT IHNEN.\nMIT L1 GEBEN SIE IHM BEFEHLE.", "IL TUO ALLEATO COMBATTE CON TE.\nPREMI L1 PER DARGLI ORDINI.", "TU ALIADO LUCHA CONTIGO.\nPULSA L1 PARA DARLE ORDENES."},
    {"EACH SIDE HAS A TEAM GAUGE.\nHITS ON A SIDE DRAIN IT.", "CHAQUE CAMP A UNE JAUGE.\nLES COUPS RECUS LA VIDENT.", "JEDE SEITE HAT EINE ANZEIGE.\nTREFFER LEEREN SIE.", "OGNI SQUADRA HA UN INDICATORE.\nI COLPI SUBITI LO SVUOTANO.", "CADA BANDO TIENE UN INDICADOR.\nLOS GOLPES LO VACIAN."},
    {"GUARD YOUR OWN GAUGE.\nKEEP OUT OF ENEMY FIRE.", "PROTEGEZ VOTRE JAUGE.\nEVITEZ LES TIRS ENNEMIS.", "SCHUETZEN SIE IHRE ANZEIGE.\nMEIDEN SIE FEUER.\nWEICHEN SIE AUS.", "PROTEGGI IL TUO INDICATORE.\nEVITA IL FUOCO NEMICO.\nMUOVITI.", "PROTEGE TU INDICADOR.\nEVITA EL FUEGO ENEMIGO."},
    {"WHEN THE ENEMY GAUGE\nRUNS OUT, YOUR SIDE WINS.", "QUAND LA JAUGE ENNEMIE EST VIDE,\nVOTRE CAMP GAGNE.", "IST DIE FEINDLICHE ANZEIGE LEER,\nGEWINNT IHRE SEITE.", "QUANDO IL SUO INDICATORE\nSI SVUOTA, IL NEMICO PERDE.", "CUANDO EL INDICADOR ENEMIGO\nSE VACIA, TU BANDO GANA."},
    {"IF YOUR GAUGE RUNS OUT,\nYOUR SIDE LOSES.", "SI VOTRE JAUGE EST VIDE,\nVOTRE CAMP PERD.", "IST IHRE ANZEIGE LEER,\nVERLIERT IHRE SEITE.\nPASSEN SIE AUF.", "SE IL TUO INDICATORE\nSI SVUOTA, PERDI.\nFAI ATTENZIONE.", "SI TU INDICADOR SE VACIA,\nTU BANDO PIERDE."},
    {"NOW YOU ARE READY.\nGOOD LUCK, PILOT!", "VOUS ETES PRET.\nBONNE CHANCE, PILOTE!", "SIE SIND BEREIT.\nVIEL GLUECK, PILOT!\nAUF IN DEN KAMPF!", "ORA SEI PRONTO.\nBUONA FORTUNA, PILOTA!\nAL COMBATTIMENTO!", "YA ESTAS LISTO.\nBUENA SUERTE, PILOTO!"},
    {"WARNING: AN ENEMY AIMS AT YOU.\nMOVE OUT OF ITS FIRE.", "ALERTE: UN ENNEMI VOUS VISE.\nSORTEZ DE SA LIGNE DE TIR.", "WARNUNG: EIN FEIND ZIELT AUF SIE.\nWEICHEN SIE AUS.", "ALLARME: UN NEMICO TI MIRA.\nESCI DAL SUO TIRO.", "ALERTA: UN ENEMIGO TE APUNTA.\nSAL DE SU LINEA DE FUEGO."},
    {"PRESS CIRCLE TO PICK A TARGET.\nYOUR SHOTS GO AT THE TARGET.", "APPUYEZ SUR ROND POUR VISER.\nVOS TIRS VONT VERS LA CIBLE.", "KREIS DRUECKEN,\nUM EIN ZIEL ZU WAEHLEN.\nDORT TREFFEN SIE.", "PREMI CERCHIO\nPER SCEGLIERE UN BERSAGLIO.\nI COLPI VANNO LI.", "PULSA CIRCULO\nPARA ELEGIR UN OBJETIVO.\nTUS DISPAROS VAN A EL."},
    {"PRESS IT AGAIN\nFOR THE NEXT ENEMY", "APPUYEZ ENCORE\nPOUR VISER UN AUTRE ENNEMI.", "ERNEUT DRUECKEN\nFUER DEN NAECHSTEN FEIND\nDAS ZIEL WECHSELT.", "PREMI ANCORA\nPER IL NEMICO SEGUENTE\nIL BERSAGLIO CAMBIA.", "PULSA OTRA VEZ\nPARA EL SIGUIENTE ENEMIGO\nEL OBJETIVO CAMBIA."},
};

// Texts that take three lines: lesson 5 in German, Italian and Spanish,
// lesson 9 in Spanish, lesson 13 in German and Italian (the script gives
// their boxes a third line).
constexpr bool three_lines(s32 lang, s32 lesson) {
    // lang is the column of kTexts, 0 to 4. So text 20, lesson 5, must have two lines in French
    // (1) and three in German (2).
    if (lesson == 5) return lang >= 2;
    if (lesson == 9) return lang == 4;
    if (lesson == 13) return lang == 2 || lang == 3;
    return false;
}

// Room for one text with its end code, so a text has at most 63 characters, new lines included.
constexpr s32 kTextCodes = 64;

// The lines of text t in language lang; the longest line's length.
constexpr s32 text_lines(s32 t, s32 lang) {
    // Starts at 1 because a new line separates two lines: the lone \n of texts 0 to 4 counts as
    // two, which is what texts_fit asks of them. A null entry is read as a text without characters
    // and counts as one line.
    s32 n = 1;
    for (const char* c = kTexts[t][lang] ? kTexts[t][lang] : ""; *c; c++) n += *c == '\n';
    return n;
}
constexpr s32 longest_line(s32 t, s32 lang) {
    // The new line restarts the run and is not counted itself. The best length is updated at each
    // character, so the last line counts although no new line follows it: "PRESS R1 TO FIRE\nTHE
    // SUB WEAPON." has runs of 16 and 15 and gives 16.
    s32 best = 0, run = 0;
    for (const char* c = kTexts[t][lang] ? kTexts[t][lang] : ""; *c; c++) {
        run = *c == '\n' ? 0 : run + 1;
        if (run > best) best = run;
    }
    return best;
}
// Every text fits its box: two lines, three where the box has three, of at
// most 34 codes, and the codes fit the table.
constexpr bool texts_fit() {
    // Goes through each text in each language while compiling, and gives up at the first one that
    // breaks a rule.
    for (s32 t = 0; t < kTutoTexts; t++)
        for (s32 l = 0; l < kTutoLanguages; l++) {
            const s32 lines = text_lines(t, l);
            // The && binds before the ?:, so three lines are asked for only when the text has a
            // lesson and that lesson has a tall box in this language. The count must match
            // exactly: a text with a line too few fails as well.
            if (lines != (kRoles[t].lesson && three_lines(l, kRoles[t].lesson) ? 3 : 2)) return false;
            if (longest_line(t, l) > 34) return false;
            s32 n = 0;
            for (const char* c = kTexts[t][l] ? kTexts[t][l] : ""; *c; c++) n++;
            // Equal to kTextCodes already fails, because the end code needs the last place: with
            // 63 characters it goes to codes[t][63].
            if (n >= kTextCodes) return false;
        }
    return true;
}
// A text that breaks the limits stops the build, which is why TextSet can copy the characters
// without a bounds check of its own.
static_assert(texts_fit());

// One language's texts, converted while compiling. The pointers lead into the object's own codes,
// so the object has to stay where it is: the pointers of a copy would still lead into the source.
struct TextSet {
    u16 codes[kTutoTexts][kTextCodes];
    const u16* ptr[kTutoTexts];
    // Both arrays start zeroed, so the places after a text's end code stay 0.
    constexpr explicit TextSet(s32 lang) : codes{}, ptr{} {
        for (s32 t = 0; t < kTutoTexts; t++) {
            u16* out = codes[t];
            s32 n = 0;
            const char* text = kTexts[t][lang];
            // The new line is turned into its code here because tuto_glyph_code would make it a
            // space like any other character it does not know. "R1" becomes 27, 1: R is 10 + 17.
            for (const char* c = text ? text : ""; *c; c++) out[n++] = *c == '\n' ? u16(0x3001) : tuto_glyph_code(*c);
            // n now stands just past the last character; a reader has no length to go by, only
            // this code.
            out[n] = 0xffff;
            ptr[t] = codes[t];
        }
    }
};

// The argument is the column of kTexts, so the order here is English, French, German, Italian,
// Spanish.
constexpr TextSet tuto_u_set(0), tuto_f_set(1), tuto_g_set(2), tuto_i_set(3), tuto_s_set(4);
constexpr const u16* const* tuto_u_tbl = tuto_u_set.ptr;
constexpr const u16* const* tuto_f_tbl = tuto_f_set.ptr;
constexpr const u16* const* tuto_g_tbl = tuto_g_set.ptr;
constexpr const u16* const* tuto_i_tbl = tuto_i_set.ptr;
constexpr const u16* const* tuto_s_tbl = tuto_s_set.ptr;

}  // namespace

// Indexed by language, then by text number: [2][5] is the German text on moving. The order of the
// languages must stay that of the kTexts columns.
const u16* const* const tuto_str_tbl_tbl[kTutoLanguages] = {tuto_u_tbl, tuto_f_tbl, tuto_g_tbl, tuto_i_tbl, tuto_s_tbl};

// ---- the tutorial's HUD picture (word 0), left of u 256 from v 256 ------------------------------
const s16 t02_uv_tbl[8][4] = {{0, 256, 256, 272}, {0, 272, 256, 288}, {0, 288, 256, 304}, {0, 304, 256, 320},
                              {0, 320, 256, 336}, {0, 336, 256, 352}, {0, 352, 256, 368}, {0, 368, 256, 384}};
// Row for row with t02_uv_tbl, whose rows are 16 texels high: "SHOOTING" is row 2, v 288 to 304.
const char* const t02_labels[8] = {"MOVING",     "MOVES AND TARGET", "SHOOTING", "MELEE",
                                   "SUB WEAPON", "SHOOTING STANCE",  "YOUR TEAM", "TEAM GAUGES"};
// Highlights of 24 x 8 pixels over the pad body, the body 192 x 60, texel
// for pixel.
const s16 t03_uv_tbl[9][4] = {{196, 384, 220, 392}, {226, 384, 250, 392}, {196, 394, 220, 402},
                              {226, 394, 250, 402}, {196, 404, 220, 412}, {226, 404, 250, 412},
                              {196, 414, 220, 422}, {226, 414, 250, 422}, {0, 384, 192, 444}};
// Left, top, right and bottom on the screen, row for row with t03_uv_tbl. The highlights are
// placed on the screen and not relative to the body in the last row, so moving the pad means
// shifting all nine rows alike.
const s16 t03_pos_tbl[9][4] = {{40, 116, 64, 124},   {40, 140, 64, 148},   {16, 128, 40, 136},
                               {64, 128, 88, 136},   {128, 128, 152, 136}, {152, 116, 176, 124},
                               {152, 140, 176, 148}, {176, 128, 200, 136}, {12, 106, 204, 166}};
const s16 t05_uv_tbl[4] = {0, 448, 104, 456};
// Centred in frame 0: that frame starts at (264, 46) and is 112 x 16, which leaves 4 pixels on
// each side of this 104 x 8 label.
const s16 t05_pos_tbl[4] = {268, 50, 372, 58};

// ---- the HUD picture's free middle (word 0) and the weapon icons (word 4) ----------------------
const s16 t04_uv_tbl[4] = {256, 128, 320, 192};
// Both pictures are drawn at full width and half height: 64 x 24 texels go to 64 x 12 pixels, 64 x
// 16 to 64 x 8.
const s16 t06_uv_tbl[2][4] = {{320, 128, 384, 152}, {0, 0, 64, 16}};
// Both rows are centred on y 129, as is frame 1, which runs from y 119 to 139.
const s16 t06_pos_tbl[2][4] = {{256, 123, 320, 135}, {321, 125, 385, 133}};
// The texture word for each row of t06_uv_tbl; the two tables have to change together.
const s8 t06_vram_w_no[2] = {0, 4};

// ---- frames ------------------------------------------------------------------------------------
const u32 waku_col_tbl[2] = {0x80307280u, 0x80191980u};
// The edges of each frame in the order top, bottom, left, right. The far ones start one pixel
// inside the size: in a frame of 112 x 16 the bottom is at y 15 and the right edge at x 111.
const s16 waku_wh_tbl[2][4][4] = {
    {{0, 0, 112, 1}, {0, 15, 112, 1}, {0, 0, 1, 16}, {111, 0, 1, 16}},
    {{0, 0, 138, 1}, {0, 19, 138, 1}, {0, 0, 1, 20}, {137, 0, 1, 20}},
};
// The same origins stand in waku_g_pos_ofs_tbl for the shaded strip; a frame that moves needs both
// changed.
const s32 waku_pos_ofs[2][2] = {{264, 46}, {252, 119}};
// One colour per vertex, in pairs of the same x: the top byte goes from 0 at the left end to 0x30
// over the middle third and back to 0 at the right end.
const u32 waku_g_col_tbl[8] = {0x00000000u, 0x00000000u, 0x30000000u, 0x30000000u,
                               0x30000000u, 0x30000000u, 0x00000000u, 0x00000000u};
// Pairs of an upper and a lower vertex from left to right, which divide the width in three: 0, 37,
// 74, 111. They start at y 1, just under the top edge line, and end at the y of the bottom one.
const s16 waku_g_pos_tbl[2][8][2] = {
    {{0, 1}, {0, 15}, {37, 1}, {37, 15}, {74, 1}, {74, 15}, {111, 1}, {111, 15}},
    {{0, 1}, {0, 19}, {46, 1}, {46, 19}, {92, 1}, {92, 19}, {137, 1}, {137, 19}},
};
const s32 waku_g_pos_ofs_tbl[2][2] = {{264, 46}, {252, 119}};
