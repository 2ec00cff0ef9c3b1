\\ SPDX-License-Identifier: MIT
\\ PARI/GP's side of bench/versus-gp: for each D of a file of numbers, one a
\\ line, what `pell --json -` gives for it. The continued fraction of sqrt(D)
\\ from its partial quotients (m, q and a as in the expansion of a quadratic
\\ irrational) up to a(r) = 2 a(0), which ends the period; the fundamental
\\ unit of the order of discriminant 4D, x + y sqrt(D), from quadunit; its
\\ square when its norm is -1 (an odd period), since then it solves
\\ x^2 - D y^2 = -1, which is written too. Squares and D < 2 have no period.

quotients(D) =
{
  my(a0 = sqrtint(D), m = 0, q = 1, a = a0, terms = List([a0]));
  until (a == 2 * a0,
    m = q * a - m;
    q = (D - m^2) / q;
    a = (a0 + m) \ q;
    listput(terms, a));
  Vec(terms);
}

pellrow(D) =
{
  my(terms, u, u2);
  if (D < 2 || issquare(D), print(D, " none"); return);
  terms = quotients(D);
  u = quadunit(4 * D);
  if (norm(u) == -1,
    u2 = u^2;
    print(D, " ", terms, " ", #terms - 1, " ", real(u2), " ", imag(u2), " ", real(u), " ", imag(u)),
    print(D, " ", terms, " ", #terms - 1, " ", real(u), " ", imag(u)));
}

table(path) = foreach(readvec(path), D, pellrow(D));

\\ For a D beyond the window's range: only x and y of x^2 - D y^2 = 1, as
\\ decimal text, the unit squared where its norm is -1. The partial quotients
\\ are left out: in GP they would take longer than the unit.
unitrow(D) =
{
  my(u = quadunit(4 * D));
  if (norm(u) == -1, u = u^2);
  print(real(u));
  print(imag(u));
}
