#!/usr/bin/env python3
"""Runs catalogue-dump and checks that it prints one JSON document of the whole catalogue."""
import json
import subprocess
import sys

result = subprocess.run([sys.argv[1]], capture_output=True, check=False)
assert result.returncode == 0, result.returncode
assert result.stderr == b"", result.stderr
data = json.loads(result.stdout.decode("utf-8"))
codes = [q["code"] for q in data]
assert codes == [10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36], codes
for q in data:
    assert q["title"], q["code"]
    assert 1 <= len(q["records"]) <= 46, q["code"]
    for record in q["records"]:
        assert len(record) == 18 and all(isinstance(s, str) for s in record), q["code"]
pupil6 = next(q for q in data if q["code"] == 30)
assert pupil6["records"][0][1] == "Вопрос 1.\r\rЯ имею хорошие и прочные знания по всем предметам", pupil6["records"][0][1]
remarks = next(q for q in data if q["code"] == 28)["records"][44]
assert remarks[1] == "\r\rЗамечания и предложения" and remarks[4] == "Текст|Комментарий:", remarks
print("catalogue-dump: %d questionnaires, %d records" % (len(data), sum(len(q["records"]) for q in data)))
