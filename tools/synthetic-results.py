#!/usr/bin/env python3
"""Writes synthetic result files as the student (code 30) and parent (code 28) editions save them: code page 1251,
CR LF, the four header lines, one answer line per statement, for the parents now and then a remark.

  synthetic-results.py N FOLDER [--code 30|28] [--seed S] [--weights W1,W2,W3,W4,W5]

The weights (default 5,4,3,2,1) are those of the five answers, from "Да" to "Нет".

The answers lean towards the first options of the scale, as real answers do, so that charts show some shape.
Names are those of the program (day, hour, minute, second, millisecond digits), made unique with a suffix.
"""
import argparse
import os
import random

# A few territories, some with more respondents than others.
TERRITORIES = (7, 12, 19, 27, 3, 35)
REMARKS = [
    "Анкета понятная, спасибо",
    "Вопросов много, но они интересные",
    "Хотелось бы больше вопросов о кружках; спасибо за работу",
    "Ребёнок отвечал сам, \"без подсказок\"",
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("count", type=int)
    parser.add_argument("folder")
    parser.add_argument("--code", type=int, default=30, choices=(28, 30))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--weights", default="5,4,3,2,1")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.folder, exist_ok=True)
    weights = [float(w) for w in args.weights.split(",")]
    if len(weights) != 5:
        parser.error("--weights takes five numbers")
    for i in range(args.count):
        day = rng.randint(1, 28)
        lines = ["%02d.12.2026" % day, str(args.code), str(rng.choice((14, 15, 15, 16, 16, 17))),
                 str(rng.choices(TERRITORIES, (6, 5, 4, 3, 2, 1))[0])]
        for n in range(1, 45):
            lines.append("%d,%d,1" % (n, rng.choices(range(1, 6), weights)[0]))
        if args.code == 28 and rng.random() < 0.2:
            lines.append("45,1," + rng.choice(REMARKS))
        name = "%d%d%02d%02d%02d-%d.dat" % (day % 10, rng.randint(0, 9), rng.randint(0, 59), rng.randint(0, 59),
                                            rng.randint(0, 99), i)
        with open(os.path.join(args.folder, name), "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("cp1251"))


if __name__ == "__main__":
    main()
