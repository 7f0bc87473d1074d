// The texel times the vertex colour in grey (luma weights); fully transparent
// results draw nothing at all, so they leave the depth buffer alone too.
uniform sampler2D uniform_texture; // t0

in vec4 v_color;
in vec2 v_uv0;
layout(location = 0) out vec4 o_color;

void main()
{
    vec4 p = texture(uniform_texture, v_uv0) * v_color;
    if (p.a == 0.0)
        discard;
    float g = 0.298912 * p.r + 0.586611 * p.g + 0.114478 * p.b;
    o_color = vec4(g, g, g, p.a);
}
