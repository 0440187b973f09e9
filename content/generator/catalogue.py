"""Catalogue records of the game, with their display names in English and Russian.

Ids are positions in these lists. Numbers are tuned against the damage rule
D - floor(D * armour / 100) and a warrior's 500 health.
"""

# Event text lines holding the rate-of-fire labels (very slow .. very fast).
SPEED_CLASS_LINES = {"very_slow": 115, "slow": 116, "medium": 117, "fast": 118, "very_fast": 119}


def speed_class(speed):
    if speed >= 1.6:
        return SPEED_CLASS_LINES["very_slow"]
    if speed >= 1.0:
        return SPEED_CLASS_LINES["slow"]
    if speed >= 0.6:
        return SPEED_CLASS_LINES["medium"]
    if speed >= 0.36:
        return SPEED_CLASS_LINES["fast"]
    return SPEED_CLASS_LINES["very_fast"]


# key, EN, RU, level, price, size, damage, range (canvas units), seconds between shots, bullet
WEAPONS = [
    ("sparrow", "Sparrow 9 mm pistol", "Пистолет «Воробей» 9 мм", 0, 400, 1, 16, 85, 0.80, "bullet_light"),
    ("badger", "Badger revolver", "Револьвер «Барсук»", 0, 800, 1, 34, 90, 1.40, "bullet_light"),
    ("shrike", "Shrike sport pistol", "Спортивный пистолет «Сорокопут»", 1, 1500, 1, 20, 95, 0.70, "bullet_light"),
    ("mule", "Mule sawn-off", "Обрез «Мул»", 1, 1800, 2, 70, 70, 2.20, "pellets"),
    ("wasp", "Wasp submachine gun", "Пистолет-пулемёт «Оса»", 2, 3000, 2, 12, 100, 0.33, "bullet_light"),
    ("elk", "Elk hunting carbine", "Охотничий карабин «Лось»", 2, 3800, 3, 55, 150, 1.40, "bullet_rifle"),
    ("boar", "Boar pump shotgun", "Помповое ружьё «Кабан»", 3, 4500, 3, 85, 80, 1.90, "pellets"),
    ("hornet", "Hornet submachine gun", "Пистолет-пулемёт «Шершень»", 4, 5500, 2, 14, 105, 0.28, "bullet_light"),
    ("rook", "Rook assault rifle", "Автомат «Грач»", 5, 7500, 3, 24, 130, 0.42, "bullet_rifle"),
    ("lynx", "Lynx short carbine", "Укороченный карабин «Рысь»", 6, 9000, 3, 28, 135, 0.45, "bullet_rifle"),
    ("aurochs", "Aurochs auto shotgun", "Автоматическое ружьё «Тур»", 7, 11000, 3, 60, 85, 0.90, "pellets"),
    ("falcon", "Falcon assault rifle", "Автомат «Сокол»", 8, 13500, 3, 26, 140, 0.37, "bullet_rifle"),
    ("heron", "Heron marksman rifle", "Марксманская винтовка «Цапля»", 9, 16000, 4, 95, 180, 1.30, "bullet_heavy"),
    ("vulture", "Vulture assault rifle", "Автомат «Гриф»", 10, 19000, 3, 30, 140, 0.39, "bullet_rifle"),
    ("griffon", "Griffon battle rifle", "Боевая винтовка «Грифон»", 12, 23000, 4, 44, 150, 0.54, "bullet_rifle"),
    ("marten", "Marten bullpup", "Булпап «Куница»", 13, 26000, 3, 32, 140, 0.37, "bullet_rifle"),
    ("crane", "Crane sniper rifle", "Снайперская винтовка «Журавль»", 15, 31000, 4, 160, 200, 1.75, "bullet_heavy"),
    ("osprey", "Osprey battle rifle", "Боевая винтовка «Скопа»", 16, 35000, 4, 48, 155, 0.50, "bullet_rifle"),
    ("bison", "Bison light machine gun", "Ручной пулемёт «Зубр»", 18, 40000, 5, 30, 150, 0.29, "bullet_rifle"),
    ("gyrfalcon", "Gyrfalcon heavy assault rifle", "Тяжёлый автомат «Кречет»", 20, 46000, 4, 52, 150, 0.48, "bullet_heavy"),
    ("albatross", "Albatross heavy sniper rifle", "Крупнокалиберная винтовка «Альбатрос»", 22, 52000, 5, 230, 200, 2.00, "bullet_heavy"),
    ("mammoth", "Mammoth machine gun", "Пулемёт «Мамонт»", 24, 58000, 5, 36, 155, 0.30, "bullet_heavy"),
    ("thunder", "Thunder prototype rifle", "Опытная винтовка «Гром»", 26, 66000, 4, 110, 175, 0.86, "bullet_heavy"),
    ("anvil", "Anvil heavy rifle", "Тяжёлая винтовка «Наковальня»", 28, 74000, 5, 140, 165, 1.03, "bullet_heavy"),
    ("storm", "Storm heavy machine gun", "Крупнокалиберный пулемёт «Буря»", 30, 82000, 5, 42, 160, 0.29, "bullet_heavy"),
    ("ember", "Ember coil rifle", "Катушечная винтовка «Уголёк»", 33, 95000, 5, 180, 190, 1.18, "bullet_coil"),
]

# key, EN, RU, level, price, size, armour %, mutant armour %, radiation resistance %
ARMOUR = [
    ("padded_jacket", "Padded jacket", "Ватник", 0, 300, 2, 5, 5, 5),
    ("leather_coat", "Leather coat", "Кожаный плащ", 0, 900, 2, 10, 10, 10),
    ("hooded_suit", "Hooded field suit", "Полевой костюм с капюшоном", 1, 2000, 2, 15, 15, 20),
    ("flak_vest", "Stitched flak vest", "Штопаный бронежилет", 2, 3500, 3, 20, 12, 10),
    ("warden_uniform", "Warden field uniform", "Полевая форма стражи", 3, 5000, 3, 24, 18, 15),
    ("scrap_overalls", "Scrapper overalls", "Комбинезон старьёвщика", 4, 6500, 3, 22, 20, 35),
    ("nbc_suit", "Light NBC suit", "Лёгкий костюм химзащиты", 5, 8500, 3, 18, 15, 55),
    ("composite_vest", "Composite vest", "Композитный жилет", 6, 11000, 3, 30, 24, 20),
    ("hour_cuirass", "Cuirass of the Hour", "Кираса Часа", 8, 14000, 4, 34, 30, 25),
    ("lab_suit", "Sealed lab suit", "Герметичный лабораторный костюм", 9, 17000, 4, 26, 26, 70),
    ("syndicate_suit", "Syndicate combat suit", "Боевой костюм Синдиката", 10, 20000, 4, 38, 32, 35),
    ("plate_carrier", "Heavy plate carrier", "Тяжёлая плитоноска", 13, 26000, 4, 44, 36, 40),
    ("assault_frame", "Assault frame", "Штурмовой каркас", 17, 34000, 5, 50, 42, 45),
    ("bastion", "Bastion powered armour", "Силовая броня «Бастион»", 22, 45000, 5, 56, 50, 55),
    ("expedition_suit", "Expedition suit", "Экспедиционный костюм", 26, 52000, 5, 45, 45, 80),
]

# key, EN, RU, Addtag, price, size, add_hp, RadiationAdd, HungerAdd, ArtMaxPrice, level
# 0..2 medkits (the heal button), 15..27 mutant trophies (quests ask for them), 29 the PDA.
EQUIPMENT = [
    ("bandage", "Bandage roll", "Бинт", "medkit", 150, 1, 8, 0, 0, 0, 0),
    ("first_aid", "First-aid kit", "Аптечка", "medkit", 450, 1, 20, 0, 0, 0, 0),
    ("trauma_kit", "Army trauma kit", "Армейская аптечка", "medkit", 1200, 1, 45, -10, 0, 0, 4),
    ("rye_bread", "Rye bread", "Ржаной хлеб", "food", 60, 1, 0, 0, -20, 0, 0),
    ("tinned_meat", "Tinned meat", "Мясные консервы", "food", 120, 1, 0, 0, -35, 0, 0),
    ("field_ration", "Field ration", "Сухой паёк", "food", 250, 1, 0, 0, -50, 0, 1),
    ("antirad", "Anti-rad tablets", "Антирадин", "arad", 350, 1, 0, -25, 0, 0, 0),
    ("rowan_spirit", "Rowan spirit", "Рябиновая настойка", "arad", 180, 1, 0, -15, 10, 0, 0),
    ("anabiotic", "Anabiotic ampoule", "Ампула анабиотика", "anabiot", 2500, 1, 0, 0, 0, 0, 2),
    ("antidote", "Decon syringe", "Шприц дезактиватора", "arad", 900, 1, 0, -50, 0, 0, 3),
    ("detector_chirp", "Chirp detector", "Детектор «Сверчок»", "detector", 1500, 2, 0, 0, 0, 2500, 0),
    ("detector_lantern", "Lantern detector", "Детектор «Фонарь»", "detector", 6000, 2, 0, 0, 0, 7000, 5),
    ("detector_harrier", "Harrier detector", "Детектор «Лунь»", "detector", 14000, 2, 0, 0, 0, 15000, 10),
    ("detector_oracle", "Oracle detector", "Детектор «Оракул»", "detector", 30000, 2, 0, 0, 0, 40000, 18),
    ("batteries", "Spare batteries", "Запасные батареи", None, 200, 1, 0, 0, 0, 0, 0),
    ("rat_tail", "Mire rat tail", "Хвост болотной крысы", None, 150, 1, 0, 0, 0, 0, 0),
    ("hound_ear", "Pale hound ear", "Ухо бледной гончей", None, 250, 1, 0, 0, 0, 0, 0),
    ("boar_tusk", "Tusker tusk", "Клык секача", None, 350, 1, 0, 0, 0, 0, 0),
    ("wolf_pelt", "Scab wolf pelt", "Шкура паршивого волка", None, 450, 1, 0, 0, 0, 0, 0),
    ("crawler_gland", "Crawler gland", "Железа ползуна", None, 600, 1, 0, 0, 0, 0, 0),
    ("husk_badge", "Husk's tag", "Жетон порченого", None, 750, 1, 0, 0, 0, 0, 0),
    ("gnasher_jaw", "Gnasher jaw", "Челюсть грызня", None, 900, 1, 0, 0, 0, 0, 0),
    ("bristle_quill", "Bristleback quill", "Игла щетинника", None, 1100, 1, 0, 0, 0, 0, 0),
    ("shade_eye", "Shade eye", "Глаз тени", None, 1400, 1, 0, 0, 0, 0, 0),
    ("brute_hide", "Mound brute hide", "Шкура курганного громилы", None, 1700, 1, 0, 0, 0, 0, 0),
    ("howler_throat", "Howler throat", "Глотка ревуна", None, 2000, 1, 0, 0, 0, 0, 0),
    ("stalker_claw", "Rift stalker claw", "Коготь разломника", None, 2400, 1, 0, 0, 0, 0, 0),
    ("heartbeast_horn", "Heartbeast horn", "Рог сердцезверя", None, 3000, 1, 0, 0, 0, 0, 0),
    ("circuit_board", "Old circuit board", "Старая плата", None, 700, 1, 0, 0, 0, 0, 0),
    ("dead_pda", "Dead zelker's PDA", "КПК погибшего зелкера", "pda", 500, 1, 0, 0, 0, 0, 0),
    ("data_drive", "Expedition data drive", "Накопитель экспедиции", None, 8000, 1, 0, 0, 0, 0, 0),
    ("cordon_pass", "Cordon pass", "Пропуск через кордон", None, 5000, 1, 0, 0, 0, 0, 0),
]

# key, EN, RU, price, size, rad, armour, heal, resist, hunger, weapon damage, mutant armour
ARTIFACTS = [
    ("pebble", "Pebble", "Галька", 1000, 1, 1, 2, 0, 0, 0, 0, 0),
    ("ash_ring", "Ash ring", "Пепельное кольцо", 1800, 1, 0, 0, 0, 8, 1, 0, 0),
    ("thornball", "Thornball", "Колючка", 2500, 1, 1, 0, 0, 0, 0, 3, 0),
    ("moss_heart", "Moss heart", "Моховое сердце", 3200, 1, 1, 0, 3, 0, 0, 0, 0),
    ("glass_drop", "Glass drop", "Стеклянная капля", 4000, 1, 2, 3, 0, 5, 0, 0, 0),
    ("cinder", "Cinder", "Окалина", 5000, 1, 1, 0, 0, 0, 0, 0, 6),
    ("frost_eye", "Frost eye", "Морозный глаз", 6000, 1, -2, 0, 0, 0, 1, 0, 0),
    ("hollow_shell", "Hollow shell", "Пустая раковина", 7000, 1, 0, 4, 0, 0, 0, -2, 0),
    ("spindle", "Spindle", "Веретено", 8500, 1, 2, 0, 0, 0, 0, 5, 0),
    ("lumen", "Lumen", "Светляк", 10000, 1, 0, 0, 5, -5, 0, 0, 0),
    ("stone_blood", "Stone blood", "Каменная кровь", 12000, 1, 2, 2, 0, 0, 0, 0, 10),
    ("nightbloom", "Nightbloom", "Ночецвет", 14000, 1, 1, 0, 6, 0, -1, 0, 0),
    ("mirror_knot", "Mirror knot", "Зеркальный узел", 17000, 1, 3, 5, 0, 10, 0, 0, 0),
    ("sunspot", "Sunspot", "Солнечное пятно", 21000, 1, 3, 0, 0, 0, 0, 8, 5),
    ("wellspring", "Wellspring", "Родник", 26000, 1, -3, 0, 4, 0, -1, 0, 0),
    ("heart_crown", "Crown of the Heart", "Венец Сердца", 35000, 1, 4, 6, 0, 10, 0, 6, 8),
]

# key, EN, RU, damage, armour %, move speed, seconds between bites, bite reach (ground units)
# Trophy (IdEquip) of mutant k is equipment 15 + k.
MUTANTS = [
    ("mire_rat", "Mire rat", "Болотная крыса", 10, 0, 0.16, 1.0, 0.15),
    ("pale_hound", "Pale hound", "Бледная гончая", 16, 0, 0.19, 1.1, 0.18),
    ("tusker", "Tusker", "Секач", 24, 5, 0.14, 1.4, 0.20),
    ("scab_wolf", "Scab wolf", "Паршивый волк", 28, 5, 0.20, 1.2, 0.18),
    ("crawler", "Marsh crawler", "Болотный ползун", 34, 10, 0.12, 1.5, 0.20),
    ("husk", "Husk", "Порченый", 40, 12, 0.11, 1.6, 0.22),
    ("gnasher", "Gnasher", "Грызень", 46, 15, 0.17, 1.3, 0.20),
    ("bristleback", "Bristleback", "Щетинник", 54, 18, 0.15, 1.5, 0.24),
    ("shade", "Shade", "Тень", 62, 20, 0.20, 1.4, 0.22),
    ("mound_brute", "Mound brute", "Курганный громила", 75, 25, 0.12, 1.8, 0.28),
    ("howler", "Howler", "Ревун", 82, 25, 0.18, 1.4, 0.25),
    ("rift_stalker", "Rift stalker", "Разломник", 95, 30, 0.20, 1.5, 0.25),
    ("heartbeast", "Heartbeast", "Сердцезверь", 120, 35, 0.13, 2.0, 0.35),
]
TROPHY_BASE = 15

# key, EN, RU, role
NPCS = [
    ("savva", "Savva the Pedlar", "Коробейник Савва", "trader"),
    ("granny_yuta", "Granny Yuta", "Бабка Юта", "trader"),
    ("korob", "Korob", "Короб", "trader"),
    ("sergeant_dill", "Sergeant Dill", "Сержант Дил", "trader"),
    ("doctor_veld", "Doctor Veld", "Доктор Вельд", "trader"),
    ("broker_kass", "Broker Kass", "Маклер Касс", "trader"),
    ("bolt", "Bolt", "Болт", "trader"),
    ("brother_ilm", "Brother Ilm", "Брат Ильм", "trader"),
    ("quiet_tam", "Quiet Tam", "Тихий Там", "trader"),
    ("magpie", "Magpie", "Сорока", "trader"),
    ("old_tikhon", "Old Tikhon", "Дед Тихон", "quest"),
    ("mila", "Mila the Guide", "Проводница Мила", "quest"),
    ("hermit_paul", "Hermit Paul", "Отшельник Павел", "quest"),
    ("lieutenant_brask", "Lieutenant Brask", "Лейтенант Браск", "quest"),
    ("professor_lind", "Professor Lind", "Профессор Линд", "quest"),
    ("rusty", "Rusty", "Ржавый", "quest"),
    ("ferryman_oles", "Ferryman Oles", "Перевозчик Олесь", "quest"),
    ("leader_drifters", "Grey Matvei", "Седой Матвей", "leader"),
    ("leader_black_hand", "Knuckle", "Кастет", "leader"),
    ("leader_wardens", "Colonel Varga", "Полковник Варга", "leader"),
    ("leader_scrappers", "Uncle Zhestyan", "Дядя Жестян", "leader"),
    ("leader_hour", "Master Ostap of the Hour", "Мастер Часа Остап", "leader"),
    ("leader_chorus", "The First Voice", "Первый Голос", "leader"),
    ("leader_compact", "Yarina", "Ярина", "leader"),
    ("leader_syndicate", "Mister Ferran", "Господин Ферран", "leader"),
    ("leader_institute", "Academician Rhode", "Академик Роде", "leader"),
    ("leader_ravens", "One-Eyed Klim", "Кривой Клим", "leader"),
]
LEADER_BASE = 17
