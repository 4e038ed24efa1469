#!/usr/bin/env python3
"""The grid over a million invoices: loads 1 000 000 synthetic rows with LOAD DATA into
a CadXML made by the archive layer, then times, through the archive layer
(queltra-cli buscar), the grid's first page and one search. Each is timed as a whole
command (start, connect, query, print), best of three.

usage: grade_milhao.py QUELTRA_CLI [N] [SEARCH_TEXT]
Needs QUELTRA_DB_HOST, QUELTRA_DB_PORT, QUELTRA_DB_USER, QUELTRA_DB_PASSWORD.
"""
import os
import subprocess
import sys
import tempfile
import time


def mariadb(args, banco=None):
    cmd = ["mariadb", "--no-defaults", "--local-infile=1", "-h", os.environ["QUELTRA_DB_HOST"],
           "-P", os.environ["QUELTRA_DB_PORT"], "-u", os.environ.get("QUELTRA_DB_USER", "root"),
           "-p" + os.environ["QUELTRA_DB_PASSWORD"]]
    if banco:
        cmd.append(banco)
    return subprocess.run(cmd + args, check=True, capture_output=True, text=True)


def main():
    cli = os.path.abspath(sys.argv[1])
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    busca = sys.argv[3] if len(sys.argv) > 3 else "12345"
    banco = "queltra_bench_grade"
    with tempfile.TemporaryDirectory(prefix="queltra-grade-") as trabalho:
        with open(os.path.join(trabalho, "sys.txt"), "w") as f:
            f.write(os.environ["QUELTRA_DB_HOST"] + "\n")
        with open(os.path.join(trabalho, "banco.txt"), "w") as f:
            f.write(banco + "\n")
        env = dict(os.environ, QUELTRA_BKP=trabalho,
                   QUELTRA_MYSQL_PORT=os.environ["QUELTRA_DB_PORT"],
                   QUELTRA_MYSQL_PASSWORD=os.environ["QUELTRA_DB_PASSWORD"])

        def buscar(args):
            inicio = time.monotonic()
            p = subprocess.run([cli, "buscar"] + args, env=env, capture_output=True, text=True)
            tempo = time.monotonic() - inicio
            if p.returncode != 0:
                sys.exit("buscar failed: " + p.stderr)
            return tempo, p.stdout.count("\n")

        mariadb(["-e", "DROP DATABASE IF EXISTS %s; CREATE DATABASE %s" % (banco, banco)])
        buscar(["--todas", "--pagina", "1"])  # the archive layer creates the table
        dados = os.path.join(trabalho, "linhas.tsv")
        with open(dados, "w") as f:
            for i in range(n):
                # Numbers repeat across issuers, as in a real multi-company archive.
                numero = (i * 7919) % 900000 + 1
                chave = "35%04d%014d55001%09d1%08d" % (1801 + i % 12, 34128745000152 + i % 500,
                                                      numero, i)
                f.write("%s\tx\t%s\t%s\t%s\t%d\n" % (chave, chave[0:2], chave[2:6], chave[6:19],
                                                      numero))
        inicio = time.monotonic()
        mariadb(["-e", "LOAD DATA LOCAL INFILE '%s' INTO TABLE CadXML "
                 "(Chave, ArqXML, UF, AnoMes, CNPJ, NumNota)" % dados], banco=banco)
        carga = time.monotonic() - inicio
        total = int(mariadb(["-N", "-e", "SELECT COUNT(*) FROM CadXML"], banco=banco).stdout)
        print("%d linhas carregadas em %.1f s" % (total, carga))
        for nome, args in (("primeira página da grade", ["--todas", "--pagina", "256"]),
                           ("busca '%s' (primeira página)" % busca, [busca, "--pagina", "256"])):
            tempos = [buscar(args) for _ in range(3)]
            melhor = min(t for t, _ in tempos)
            print("%-36s %6.3f s (%d linhas; melhor de 3: %s)"
                  % (nome, melhor, tempos[0][1], ", ".join("%.3f" % t for t, _ in tempos)))
        mariadb(["-e", "DROP DATABASE IF EXISTS %s" % banco])


if __name__ == "__main__":
    main()
