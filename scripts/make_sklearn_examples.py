#!/usr/bin/env python3
"""Writes examples/iris_setosa.net and examples/digits.net from the data files that Debian's
python3-sklearn package ships (iris.csv and digits.csv.gz). Run by hand; its outputs are kept in
the repository. It reads the CSV files directly and needs nothing beyond Python itself.

    python3 scripts/make_sklearn_examples.py [DATA_FOLDER]

DATA_FOLDER defaults to /usr/lib/python3/dist-packages/sklearn/datasets/data.
"""
import csv
import gzip
import os
import sys

DEFAULT_DATA = "/usr/lib/python3/dist-packages/sklearn/datasets/data"


def number(value):
    """The shortest text that reads back as the same double; whole numbers without a point."""
    if value == int(value):
        return str(int(value))
    return repr(value)


def write_net(path, inputs, outputs):
    """One line of inputs and one line of desired outputs per pattern after the header."""
    patterns = len(inputs)
    lines = ["%d 0 %d %d" % (len(outputs[0]), len(inputs[0]), patterns)]
    lines += [" ".join(number(v) for v in row) for row in inputs]
    lines += [" ".join(number(v) for v in row) for row in outputs]
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
    print("wrote %s (%d bytes)" % (path, os.path.getsize(path)))


def iris(data, examples):
    """Setosa (1) against versicolor and virginica (0) on petal length and petal width, cm."""
    with open(os.path.join(data, "iris.csv"), newline="") as f:
        rows = list(csv.reader(f))[1:]
    inputs = [[float(r[2]), float(r[3])] for r in rows]
    outputs = [[1 if int(r[4]) == 0 else 0] for r in rows]
    write_net(os.path.join(examples, "iris_setosa.net"), inputs, outputs)


def digits(data, examples):
    """8 x 8 handwritten digits: 64 inputs scaled from 0..16 to 0..1, one output per digit."""
    with gzip.open(os.path.join(data, "digits.csv.gz"), "rt", newline="") as f:
        rows = [r for r in csv.reader(f) if r]
    inputs = [[int(v) / 16 for v in r[:64]] for r in rows]
    outputs = [[1 if d == int(r[64]) else 0 for d in range(10)] for r in rows]
    write_net(os.path.join(examples, "digits.net"), inputs, outputs)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_DATA
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
    iris(data, examples)
    digits(data, examples)


if __name__ == "__main__":
    main()
